# The Oracle front end: plain C++ without Qt, compiled into zanto_db by
# src/platform/db/CMakeLists.txt (include(oracle/sources.cmake)) and on its
# own by the fuzz target. The SQL functions it emits calls to live in
# ZANTO_DB_ORACLE_FUNCTION_SOURCES (they need SQLite and db::Value).
set(ZANTO_DB_ORACLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Lexer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Translator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExpressionEmitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryEmitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleDates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleNls.cpp)
set(ZANTO_DB_ORACLE_FUNCTION_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../sqlite/OracleFunctions.cpp)

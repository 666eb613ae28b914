# The Oracle front end: plain C++ without Qt, compiled into zanto_db by
# src/platform/db/CMakeLists.txt and on its own by the fuzz target
# (fuzz/CMakeLists.txt). The one list of its files.

# The rules the built-ins follow, also built into the server's library
# (postgres/server/).
set(ZANTO_DB_ORACLE_RULE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OracleText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleDates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleNls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleDecimal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListAgg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleRegex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleBuiltins.cpp)
set(ZANTO_DB_ORACLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Lexer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StoredNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Translator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExpressionEmitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryEmitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GroupedSelects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Rownum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Analytic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Quantified.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RowLimit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sequences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Merge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InsertAll.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Hierarchy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleSequences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SortFirst.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UniqueRows.cpp
    ${ZANTO_DB_ORACLE_RULE_SOURCES})

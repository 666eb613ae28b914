// The word lists and the real cities the demo generator draws from.
#pragma once

namespace hostdb::demo {

struct City {
    const char* nome;
    const char* uf;
    int codigoIbge;   // 0 abroad
    const char* cep5; // first five digits of the city's postcodes; empty abroad
    const char* ddd;  // abroad: the international dialling prefix
    int regiao;       // index into regions (from 1)
    int weight;       // relative share of the clients
    const char* pais;
};

struct Region {
    int sequencial;
    const char* nome;
};

extern const City cities[];
extern const int cityCount;
extern const Region regions[];
extern const int regionCount;

extern const char* const maleFirstNames[];
extern const int maleFirstNameCount;
extern const char* const femaleFirstNames[];
extern const int femaleFirstNameCount;
extern const char* const surnames[];
extern const int surnameCount;
extern const char* const places[];
extern const int placeCount;
extern const char* const saints[];
extern const int saintCount;
extern const char* const streets[];
extern const int streetCount;
extern const char* const districts[];
extern const int districtCount;
extern const char* const blockReasons[];
extern const int blockReasonCount;

} // namespace hostdb::demo

/*
 * Holds the fixed word lists and place tables for demo data, each followed by its entry count.
 * Nothing is computed beyond the counts, so a user of a table picks an entry by an index from 0 to
 * its count minus 1. The tables are constant and hold literals, so nobody has to free or copy
 * them. Inserting or moving an entry changes what the same index yields from there on.
 */
#include "DemoCatalog.h"

namespace hostdb::demo {

// Divides the array's size by that of one element, so a count follows its initializer when rows
// are added. It works only on a real array whose bound is visible; a pointer would give a wrong
// number. The cast makes the result an int like the count constants.
#define COUNT(a) int(sizeof(a) / sizeof(a[0]))

// The numbers run from 1 without gaps, so each row stands at its number minus one: region 4,
// "Santa Catarina", is regions[3]. The cities refer to these numbers, so renumbering a region
// means changing its cities too.
const Region regions[] = {
    {1, "Norte do Paraná"},       {2, "Oeste do Paraná"},        {3, "Curitiba e Campos Gerais"},
    {4, "Santa Catarina"},        {5, "Rio Grande do Sul"},      {6, "São Paulo"},
    {7, "Sudeste (MG, RJ e ES)"}, {8, "Centro-Oeste"},           {9, "Nordeste"},
    {10, "Norte e Amazônia"},     {11, "Mercosul e Exportação"},
};
// Gives 11, which is also the highest region number.
const int regionCount = COUNT(regions);

// The sixth value of a row is a region number from the table above: Londrina carries 1, "Norte do
// Paraná", and Manaus 10, "Norte e Amazônia". Rows are grouped by it in rising order. The four
// cities outside Brasil come last, in region 11, with "EX" in place of a state and 0 where the
// others have a seven-digit number, so code that uses these values has to allow for both.
const City cities[] = {
    {"Londrina", "PR", 4113700, "86010", "43", 1, 8, "Brasil"},
    {"Maringá", "PR", 4115200, "87010", "44", 1, 6, "Brasil"},
    {"Apucarana", "PR", 4101408, "86800", "43", 1, 2, "Brasil"},
    {"Cascavel", "PR", 4104808, "85801", "45", 2, 6, "Brasil"},
    {"Toledo", "PR", 4127700, "85900", "45", 2, 3, "Brasil"},
    {"Foz do Iguaçu", "PR", 4108304, "85851", "45", 2, 3, "Brasil"},
    {"Curitiba", "PR", 4106902, "80010", "41", 3, 8, "Brasil"},
    {"Ponta Grossa", "PR", 4119905, "84010", "42", 3, 3, "Brasil"},
    {"Joinville", "SC", 4209102, "89201", "47", 4, 4, "Brasil"},
    {"Chapecó", "SC", 4204202, "89801", "49", 4, 3, "Brasil"},
    {"Blumenau", "SC", 4202404, "89010", "47", 4, 3, "Brasil"},
    {"Florianópolis", "SC", 4205407, "88010", "48", 4, 3, "Brasil"},
    {"Porto Alegre", "RS", 4314902, "90010", "51", 5, 5, "Brasil"},
    {"Caxias do Sul", "RS", 4305108, "95010", "54", 5, 3, "Brasil"},
    {"Passo Fundo", "RS", 4314100, "99010", "54", 5, 2, "Brasil"},
    {"Santa Maria", "RS", 4316907, "97010", "55", 5, 2, "Brasil"},
    {"São Paulo", "SP", 3550308, "01001", "11", 6, 10, "Brasil"},
    {"Campinas", "SP", 3509502, "13010", "19", 6, 4, "Brasil"},
    {"Ribeirão Preto", "SP", 3543402, "14010", "16", 6, 3, "Brasil"},
    {"Sorocaba", "SP", 3552205, "18010", "15", 6, 2, "Brasil"},
    {"Presidente Prudente", "SP", 3541406, "19010", "18", 6, 2, "Brasil"},
    {"São José do Rio Preto", "SP", 3549805, "15010", "17", 6, 2, "Brasil"},
    {"Belo Horizonte", "MG", 3106200, "30110", "31", 7, 5, "Brasil"},
    {"Uberlândia", "MG", 3170206, "38400", "34", 7, 3, "Brasil"},
    {"Juiz de Fora", "MG", 3136702, "36010", "32", 7, 2, "Brasil"},
    {"Rio de Janeiro", "RJ", 3304557, "20010", "21", 7, 5, "Brasil"},
    {"Vitória", "ES", 3205309, "29010", "27", 7, 2, "Brasil"},
    {"Goiânia", "GO", 5208707, "74003", "62", 8, 3, "Brasil"},
    {"Rio Verde", "GO", 5218805, "75901", "64", 8, 2, "Brasil"},
    {"Campo Grande", "MS", 5002704, "79002", "67", 8, 3, "Brasil"},
    {"Dourados", "MS", 5003702, "79800", "67", 8, 2, "Brasil"},
    {"Cuiabá", "MT", 5103403, "78005", "65", 8, 2, "Brasil"},
    {"Rondonópolis", "MT", 5107602, "78700", "66", 8, 2, "Brasil"},
    {"Sinop", "MT", 5107909, "78550", "66", 8, 1, "Brasil"},
    {"Brasília", "DF", 5300108, "70040", "61", 8, 3, "Brasil"},
    {"Salvador", "BA", 2927408, "40010", "71", 9, 3, "Brasil"},
    {"Feira de Santana", "BA", 2910800, "44001", "75", 9, 1, "Brasil"},
    {"Recife", "PE", 2611606, "50010", "81", 9, 3, "Brasil"},
    {"Petrolina", "PE", 2611101, "56300", "87", 9, 1, "Brasil"},
    {"Fortaleza", "CE", 2304400, "60010", "85", 9, 3, "Brasil"},
    {"Natal", "RN", 2408102, "59010", "84", 9, 1, "Brasil"},
    {"João Pessoa", "PB", 2507507, "58010", "83", 9, 1, "Brasil"},
    {"Maceió", "AL", 2704302, "57010", "82", 9, 1, "Brasil"},
    {"Aracaju", "SE", 2800308, "49010", "79", 9, 1, "Brasil"},
    {"Teresina", "PI", 2211001, "64000", "86", 9, 1, "Brasil"},
    {"São Luís", "MA", 2111300, "65010", "98", 9, 1, "Brasil"},
    {"Imperatriz", "MA", 2105302, "65900", "99", 9, 1, "Brasil"},
    {"Belém", "PA", 1501402, "66010", "91", 10, 2, "Brasil"},
    {"Santarém", "PA", 1506807, "68005", "93", 10, 1, "Brasil"},
    {"Palmas", "TO", 1721000, "77001", "63", 10, 1, "Brasil"},
    {"Manaus", "AM", 1302603, "69005", "92", 10, 3, "Brasil"},
    {"Parintins", "AM", 1303403, "69151", "92", 10, 1, "Brasil"},
    {"Boa Vista", "RR", 1400100, "69301", "95", 10, 1, "Brasil"},
    {"Macapá", "AP", 1600303, "68900", "96", 10, 1, "Brasil"},
    {"Rio Branco", "AC", 1200401, "69900", "68", 10, 1, "Brasil"},
    {"Porto Velho", "RO", 1100205, "76801", "69", 10, 1, "Brasil"},
    {"Montevideo", "EX", 0, "", "+598 2", 11, 1, "Uruguai"},
    {"Asunción", "EX", 0, "", "+595 21", 11, 1, "Paraguai"},
    {"Buenos Aires", "EX", 0, "", "+54 11", 11, 1, "Argentina"},
    {"Santa Cruz de la Sierra", "EX", 0, "", "+591 3", 11, 1, "Bolívia"},
};
// Comes to 60: 56 cities in Brasil and the four abroad.
const int cityCount = COUNT(cities);

// The accents are stored in narrow literals, as in the other tables, so a reader must decode them
// with the encoding the program's literals are compiled in; reading UTF-8 bytes as Latin-1 would
// spoil "João". Both the pointers and the text are constant.
const char* const maleFirstNames[] = {"João",    "José",     "Antônio", "Francisco", "Luís",     "Sebastião",
                                      "Gonçalo", "Márcio",   "Sérgio",  "Vinícius",  "Rogério",  "André",
                                      "Fábio",   "Cláudio",  "Otávio",  "Valdir",    "Benedito", "Jônatas",
                                      "Lucas",   "Raimundo", "Édson",   "Caio",      "Túlio",    "Nélson"};
// 24 entries, the same as the female list; each list still has its own count, so one can grow
// alone.
const int maleFirstNameCount = COUNT(maleFirstNames);

// "Vitória" is also a city above, so a text by itself does not show which table it came from.
const char* const femaleFirstNames[] = {"Maria",     "Ana",     "Conceição", "Lúcia",   "Márcia", "Fátima",
                                        "Luíza",     "Cecília", "Patrícia",  "Letícia", "Sônia",  "Vitória",
                                        "Inês",      "Glória",  "Aparecida", "Débora",  "Júlia",  "Bárbara",
                                        "Rosângela", "Célia",   "Lívia",     "Tânia",   "Mônica", "Irene"};
const int femaleFirstNameCount = COUNT(femaleFirstNames);

// "Conceição" is a female first name as well, so joining the two lists freely can give "Conceição
// Conceição".
const char* const surnames[] = {
    "Silva",    "Santos",     "Oliveira", "Souza",    "Pereira",  "Lima",    "Gonçalves", "Araújo",
    "Ribeiro",  "Carvalho",   "Gomes",    "Martins",  "Rocha",    "Almeida", "Conceição", "Magalhães",
    "Assunção", "Simões",     "Brandão",  "Damásio",  "Estêvão",  "Falcão",  "Guimarães", "Lopes",
    "Mendonça", "Nóbrega",    "Paixão",   "Queiroz",  "Romão",    "Sampaio", "Tavares",   "Valadão",
    "Zanetti",  "Bortolotto", "Kowalski", "Nakamura", "Yamamoto", "Schmidt", "Müller",    "Becker",
    "Fagundes", "Antunes",    "Camargo",  "Moraes",   "Teixeira", "Leão",    "Barbosa",   "Cardoso"};
// 48 surnames against 24 first names in each list, which makes 1152 pairs of first name and
// surname per list.
const int surnameCount = COUNT(surnames);

// Bare names without a word for the kind of place, so a user puts any such word in front. "Boa
// Vista" also stands among the cities and "São Jorge" among the saints.
const char* const places[] = {"Boa Vista",      "Bela Vista",  "São Jorge",    "Santa Luzia",
                              "Nova Esperança", "Três Barras", "Vale Verde",   "Água Branca",
                              "Campo Alegre",   "Serra Azul",  "Itaúna",       "Jacarandá",
                              "Ipê Amarelo",    "Araucária",   "Paranapanema", "Guaíra",
                              "Ribeirão Claro", "Pinhão",      "Cafelândia",   "Aurora"};
const int placeCount = COUNT(places);

// The title is part of each entry, "São", "Santa" or "Nossa Senhora", so none needs to be added.
const char* const saints[] = {
    "São Jorge", "São Sebastião", "São Judas Tadeu", "São Cristóvão",   "São Benedito",
    "São Luís",  "São José",      "Santa Rita",      "Santa Terezinha", "Nossa Senhora Aparecida"};
const int saintCount = COUNT(saints);

// Each entry already begins with its kind, such as "Rua", "Avenida", "Estrada" or "Rodovia", and
// none has a house number. The longest, "Avenida Juscelino Kubitschek", has 28 characters, which a
// column or print field must hold.
const char* const streets[] = {"Rua XV de Novembro",
                               "Avenida Brasil",
                               "Rua Sete de Setembro",
                               "Avenida Getúlio Vargas",
                               "Rua São Paulo",
                               "Rua Marechal Deodoro",
                               "Avenida Paraná",
                               "Rua Tiradentes",
                               "Rua Dom Pedro II",
                               "Avenida Juscelino Kubitschek",
                               "Rua Mato Grosso",
                               "Rua das Palmeiras",
                               "Rua Goiás",
                               "Avenida Tancredo Neves",
                               "Rua Professor João Cândido",
                               "Rua Barão do Rio Branco",
                               "Avenida Higienópolis",
                               "Rua Santos Dumont",
                               "Rua Duque de Caxias",
                               "Avenida São João",
                               "Rua Benjamin Constant",
                               "Estrada Rural Três Barras",
                               "Rodovia BR-369",
                               "Rua Visconde de Mauá"};
const int streetCount = COUNT(streets);

// Chosen apart from street and city, since no entry points to either: "Zona Rural" is not tied to
// "Estrada Rural Três Barras", and a user who wants them together has to pair them.
const char* const districts[] = {"Centro",         "Jardim América",      "Vila Nova",      "Jardim Paulista",
                                 "São Cristóvão",  "Distrito Industrial", "Zona Rural",     "Jardim Europa",
                                 "Vila Operária",  "Parque Industrial",   "Jardim Ipê",     "Bairro São José",
                                 "Vila Esperança", "Jardim Santa Mônica", "Alto da Glória", "Bela Vista"};
const int districtCount = COUNT(districts);

// Plain texts without a code, so only the position or the text itself identifies a reason. The
// longest, "Limite de crédito excedido", has 26 characters but 27 bytes in UTF-8, which matters
// where a column is measured in bytes.
const char* const blockReasons[] = {"Inadimplência",           "Cheque devolvido",
                                    "Cadastro desatualizado",  "Limite de crédito excedido",
                                    "Protesto em cartório",    "Solicitação do financeiro",
                                    "Divergência de endereço", "Recuperação judicial"};
// Gives 8, so valid positions are 0 to 7.
const int blockReasonCount = COUNT(blockReasons);

#undef COUNT

} // namespace hostdb::demo

// Brazilian tax numbers: CNPJ (firms, 14 digits) and CPF (persons, 11 digits)
// with their two modulo-11 check digits.
#pragma once

#include <QString>

namespace hostdb {

// base8: the firm's root (8 digits); branch: 1 for the head office.
QString makeCnpj(const QString& base8, int branch);
// base9: the first nine digits.
QString makeCpf(const QString& base9);

// Digits only; false for a wrong length, a non-digit or a wrong check digit.
// Numbers of one repeated digit are refused, as the tax authority does.
bool isValidCnpj(const QString& digits);
bool isValidCpf(const QString& digits);

} // namespace hostdb

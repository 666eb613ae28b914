// The five invoice-mirror layouts: each prints the invoices the host chose
// (ZANTO.CLAUSULA_IN, CHAVE 1) through the host's invoice-mirror window.
// Errors close the report with what was placed and reach the caller.
#pragma once

struct TF_Espelho_Nota_Saida;

void impressao_nota_espelho_morvane(TF_Espelho_Nota_Saida* Form);
void impressao_nota_espelho_bremoza(TF_Espelho_Nota_Saida* Form);
void impressao_nota_espelho_quintavell(TF_Espelho_Nota_Saida* Form);
void impressaonotaespelhopelor(TF_Espelho_Nota_Saida* Form);
void impressao_nota_espelho_dravolin(TF_Espelho_Nota_Saida* Form);

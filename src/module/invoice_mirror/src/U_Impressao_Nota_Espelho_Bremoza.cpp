// The bremoza invoice mirror: the fullest member of its family, with the
// Suframa discount rows and the freight sentence.
#include "U_Espelho_Familia_Bremoza.h"
#include "invoice_mirror/Layouts.h"

void impressao_nota_espelho_bremoza(TF_Espelho_Nota_Saida* Form) {
    TFamiliaBremoza layout{TPosicoesBremoza{}};
    ExecutaEspelho(Form, layout);
}

// The translations of TF_Print_Form5 (Portuguese, Spanish, English), among
// them the captions and buttons of the standard message dialogs. In
// Portuguese the captions are the standard ones and the buttons keep the
// platform's own texts.
#include "forms/C_Print_Form5.h"

// The table is built on the first call and then shared by all windows of this class. Each entry
// gives an object name, a property and the three texts in the order Portuguese, Spanish, English.
// The names must equal those set with setObjectName in the constructor: renaming a button there
// alone would cut it off from its texts.
const i18n::FormTranslations& TF_Print_Form5::translations() {
    static const i18n::FormTranslations table = [] {
        i18n::FormTranslations t;
        t.add("F_Print_Form5", "windowTitle", {"Relatorio", "Reporte", "Report"});
        t.add("B_Visualiza", "text", {"&Visualiza", "&Ver", "&View"});
        t.add("B_Visualiza", "toolTip",
              {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"});
        t.add("B_Imprime", "text", {"&Imprime", "&Imprime", "&Print"});
        t.add("B_Imprime", "toolTip", {"Imprimir o relatório", "Imprimir el informe", "Print the report"});
        t.add("B_Envia", "text", {"&Envia", "&Envia", "&Send"});
        t.add("B_Envia", "toolTip", {"Enviar E-mail", "Enviar correo", "Send E-mail"});
        t.add("B_Sair", "text", {"&Sair", "&Salir", "E&xit"});
        t.add("B_Sair", "toolTip", {"Fechar a janela", "Cierre la ventana", "Close the window"});
        return t;
    }();
    return table;
}

// Built once like the table above, but keyed by the English text of the dialog instead of an
// object name.
const i18n::DialogTranslations& TF_Print_Form5::dialogTranslations() {
    static const i18n::DialogTranslations table = [] {
        i18n::DialogTranslations t;
        t.add("Warning", {"Warning", "Advertencia", "Warning"});
        t.add("Error", {"Error", "Error", "Error"});
        t.add("Information", {"Information", "Información", "Information"});
        t.add("Confirm", {"Confirm", "Confirmar", "Confirm"});
        // The entries above are dialog captions; from here on they are button texts. The ampersand
        // is part of the key, so "&Yes" and "Yes" are different keys.
        t.add("&Yes", {"", "&Sí", "&Yes"});
        t.add("&No", {"", "&No", "&No"});
        t.add("OK", {"", "OK", "OK"});
        t.add("Cancel", {"", "Cancelar", "Cancel"});
        t.add("&Abort", {"", "&Abortar", "&Abort"});
        t.add("&Retry", {"", "&Reintente", "&Retry"});
        t.add("&Ignore", {"", "&Pasar por alto", "&Ignore"});
        t.add("&All", {"", "&Todo", "&All"});
        t.add("N&o to All", {"", "N&o a todo", "N&o to All"});
        t.add("Yes to &All", {"", "Sí &a todo", "Yes to &All"});
        t.add("&Help", {"", "&Ayudar", "&Help"});
        return t;
    }();
    return table;
}

// The workbook exports of TF_Print_Form5: through the spreadsheet object model
// (the value's text decides a cell's type) and written directly (the field's
// type decides).
#include "forms/C_Print_Form5.h"

#include "forms/FieldText.h"
#include "report/Report.h"
#include "text/Convert.h"
#include "text/DateTime.h"
#include "text/SafeTarget.h"
#include "ui/Batch.h"
#include "ui/Dialogs.h"
#include "ui/Messages.h"
#include "xlsx/Automation.h"
#include "xlsx/OpenSpreadsheet.h"
#include "xlsx/WorkbookWriter.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSobrescrever =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExportado = QStringLiteral("Relatório exportado com sucesso");

// A date, optionally followed by a time of day (hh:nn or hh:nn:ss).
bool readsAsDate(const QString& value, double& days) {
    // Trimming first keeps a leading blank from being taken for the separator between date and
    // time. For "10/05/2020 14:30" the date parser gets "10/05/2020" and the pattern gets "14:30",
    // giving h = 14, n = 30, s = 0.
    const QString trimmed = value.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space < 0) return text::tryStrToDate(trimmed, days);
    double date = 0;
    if (!text::tryStrToDate(trimmed.left(space), date)) return false;
    // Built once and reused for every cell. The anchors reject trailing text: "9:05" matches,
    // "9:05 PM" does not and stays text.
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = time.match(trimmed.mid(space + 1));
    if (!m.hasMatch()) return false;
    // When the seconds are absent, group 3 is a null string and toInt gives 0.
    const int h = m.captured(1).toInt(), n = m.captured(2).toInt(), s = m.captured(3).toInt();
    // The pattern lets any two digits through, so "25:70" is turned down only here.
    if (h > 23 || n > 59 || s > 59) return false;
    days = date + text::encodeTime(h, n, s);
    return true;
}

} // namespace

// Writes the query cell by cell through the object model, whose rows and columns count from 1.
// Since the text decides the type, a text field holding "12" ends up as a number.
void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
    if (QFileInfo::exists(caminho) &&
        ui::messageDlg(kSobrescrever, ui::MessageKind::Warning, ui::Yes | ui::No) == ui::No)
        return;

    xlsx::Application ExcelApp;
    // Workbooks[1] is used right below, so one has to exist first.
    if (ExcelApp.Workbooks.Count() == 0) ExcelApp.Workbooks.Add(xlsx::xlWBATWorksheet);
    xlsx::Worksheet& Planilha = ExcelApp.Workbooks[1].WorkSheets[1];

    // Zero asks for all fields. The limit keeps field(coluna - 1) in range: 12 columns asked of a
    // query with 8 fields gives 8.
    int colunas = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    colunas = std::min(colunas, Q_Registro.fieldCount());

    {
        // The block confines the busy cursor to the row loop, so it is gone before the closing
        // message.
        ui::BusyCursor espera;
        // The loop starts at the first record wherever the caller stood, and leaves the query at
        // its end.
        Q_Registro.first();
        for (int linha = 1; !Q_Registro.eof(); Q_Registro.next(), ++linha) {
            for (int coluna = 1; coluna <= colunas; ++coluna) {
                const db::Field& campo = Q_Registro.field(coluna - 1);
                // The titles are written along with the first record, so a query without records
                // produces a sheet without titles.
                if (linha == 1) {
                    const QString nome = campo.fieldName();
                    // Widths only grow. A 12-character name in a narrower column sets 15; a later
                    // 30-character value sets 40.
                    if (Planilha.Cells(1, coluna).ColumnWidth() < nome.size())
                        Planilha.Cells(1, coluna).setColumnWidth(nome.size() + 3);
                    Planilha.Cells(1, coluna) = nome;
                }
                const QString valor = FieldText(campo);
                if (!campo.isNull() && Planilha.Cells(1, coluna).ColumnWidth() < valor.size())
                    Planilha.Cells(1, coluna).setColumnWidth(valor.size() + 10);

                // Row 1 holds the titles, so record 1 goes to row 2.
                xlsx::Range celula = Planilha.Cells(linha + 1, coluna);
                double numero = 0;
                // The number is tried before the date, and numero serves both: as the value
                // itself, or as the day count wrapped in DateTime. What neither parser accepts is
                // stored as text.
                if (text::tryStrToFloat(valor, numero))
                    celula = numero;
                else if (readsAsDate(valor, numero))
                    celula = xlsx::DateTime{numero};
                else
                    celula = valor;
            }
        }
    }
    ExcelApp.Workbooks[1].SaveAs(caminho);
    ExcelApp.Quit();
    ui::messageDlg(kExportado, ui::MessageKind::Information, ui::Ok);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho) {
    if (QFileInfo::exists(caminho) &&
        ui::messageDlg(kSobrescrever, ui::MessageKind::Warning, ui::Yes | ui::No) == ui::No)
        return;
    // The output settings must be in place before print. They remain on the caller's report
    // afterwards, so a later print of the same object still goes to this file unless they are set
    // back.
    ppRelatorio.deviceType = QStringLiteral("PDFFile");
    ppRelatorio.textFileName = caminho;
    ppRelatorio.showPrintDialog = false;
    ppRelatorio.print(this);
    ui::messageDlg(kExportado, ui::MessageKind::Information, ui::Ok);
}

// Takes the cell type from the field, so a text field holding "12" stays text here, unlike in
// exportar_excel. Any standard exception on the way ends in the message at the bottom.
void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
    try {
        // The workbook is written to destino.path(), and commit is reached only if every step
        // before it succeeded.
        text::SafeTarget destino(caminho);
        xlsx::WorkbookWriter XLS(destino.path());
        xlsx::SheetWriter& folha = XLS.addSheet(QStringLiteral("Relatório"));
        XLS.addSheet(QStringLiteral("Sheet2"));

        Q_Registro.first();
        const int campos = Q_Registro.fieldCount();
        // Rows and columns count from 0 here. Row 0 gets the titles before the loop, so a query
        // without records still yields a sheet with titles.
        for (int coluna = 0; coluna < campos; ++coluna)
            folha.writeText(0, coluna, Q_Registro.field(coluna).fieldName());
        for (int linha = 1; !Q_Registro.eof(); Q_Registro.next(), ++linha) {
            for (int coluna = 0; coluna < campos; ++coluna) {
                const db::Field& campo = Q_Registro.field(coluna);
                const db::Value valor = campo.value();
                // An empty value stays an empty cell, not a zero or 30/12/1899.
                if (valor.isNull()) continue;
                // Types without a case of their own go through ValueText, the same conversion that
                // FieldText uses.
                switch (campo.dataType()) {
                case db::FieldType::Float:
                    folha.writeNumber(linha, coluna, valor.asFloat());
                    break;
                case db::FieldType::Integer:
                    folha.writeInteger(linha, coluna, valor.asInteger());
                    break;
                case db::FieldType::DateTime:
                    folha.writeDateTime(linha, coluna, valor.asDateTime());
                    break;
                default:
                    folha.writeText(linha, coluna, ValueText(valor));
                }
            }
        }
        // The writer has to finish the file before the target is committed; the other order could
        // commit an incomplete workbook.
        XLS.close();
        destino.commit();

        if (ui::message(ui::MessageKind::Confirmation,
                        QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                        QStringLiteral(".:: Processo Concluído ::."), ui::Yes | ui::No, ui::Yes) == ui::Yes)
            AbrirPlanilha(caminho);
    } catch (const std::exception& e) {
        ui::messageDlg(
            QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                           "Office ou OpenOffice."),
            ui::MessageKind::Information, ui::Ok);
        // The message blames a missing program whatever failed; a job's log gets the cause.
        ui::batchNote(QString::fromUtf8(e.what()));
    }
}

void TF_Print_Form5::AbrirPlanilha(const QString& arquivo) {
    // Without a screen there is nobody to look at it.
    if (ui::isBatch()) return;
    // A non-empty result counts as a program having been started; only an empty one leads to the
    // warning.
    if (!xlsx::openInSpreadsheet(arquivo).isEmpty()) return;
    ui::message(
        ui::MessageKind::Warning,
        QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum "
                       "destes softwares estão instalado!"),
        QStringLiteral(".:: Advertência ::."), ui::Ok, ui::Ok);
}

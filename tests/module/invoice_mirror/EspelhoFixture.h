// The invoice-mirror test fixture: the shared in-memory host database with
// the host's invoice-mirror window over it. Pages are kept in memory and read
// back as character grids.
#pragma once

#include "EspelhoBanco.h"
#include "hostmirror/InvoiceMirrorForm.h"

#include "textprint/TextPrinter.h"
#include "ui/Scripted.h"
#include "ui/Services.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace espelho_teste {

class EspelhoFixture : public ::testing::Test, public EspelhoBanco {
protected:
    void SetUp() override {
        previous = ui::setServices(&services);
        form = std::make_unique<hostmirror::InvoiceMirrorForm>(hostDatabase);
        form->RDprint.setSomenteMemoria(true);
        form->RDprint.OnErro = [this](const QString& m) { printerErrors << m; };
    }

    void TearDown() override {
        form.reset();
        ui::setServices(previous);
    }

    // The host's side of a print: the selection and the prepared window.
    void seleciona(const std::vector<int>& sequenciais) {
        selecionaNotas(sequenciais);
        form->preparaImpressao();
    }

    // Prints the chosen invoices with the layout in preview mode and returns
    // the pages as a character grid.
    QString imprime(void (*layout)(TF_Espelho_Nota_Saida*), const std::vector<int>& sequenciais) {
        seleciona(sequenciais);
        form->RDprint.OpcoesPreview.Preview = true;
        layout(form->view());
        return textprint::renderTextGrid(form->RDprint.ultimoDocumento());
    }

    // The text of a page's line (1-based), trailing blanks removed.
    static std::string linha(const QString& grade, int pagina, int numero) {
        return linhaTexto(grade, pagina, numero).toStdString();
    }
    static QString linhaTexto(const QString& grade, int pagina, int numero) {
        const QStringList paginas = grade.split(QStringLiteral("\f\n"));
        if (pagina < 1 || pagina > paginas.size()) return QStringLiteral("<sem página %1>").arg(pagina);
        const QStringList linhas = paginas[pagina - 1].split(u'\n');
        return numero >= 1 && numero <= linhas.size() ? linhas[numero - 1] : QString();
    }
    // length characters of a line from column (1-based).
    static std::string celula(const QString& grade, int pagina, int numero, int coluna, int tamanho) {
        return linhaTexto(grade, pagina, numero).mid(coluna - 1, tamanho).toStdString();
    }
    static int paginas(const QString& grade) { return int(grade.split(QStringLiteral("\f\n")).size()); }

    // Compares with a golden page file under golden/; ZANTO_UPDATE_GOLDEN=1
    // writes the file instead (to be checked by hand before it is committed).
    static void confereGolden(const QString& grade, const QString& nome) {
        const QString caminho = QStringLiteral(ZANTO_GOLDEN_DIR "/") + nome;
        if (qEnvironmentVariableIntValue("ZANTO_UPDATE_GOLDEN") == 1) {
            QFile out(caminho);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(grade.toUtf8());
            return;
        }
        QFile in(caminho);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QString esperado = QString::fromUtf8(in.readAll());
        const QStringList a = esperado.split(u'\n'), b = grade.split(u'\n');
        for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QString ea = i < a.size() ? a[i] : QStringLiteral("<fim>");
            const QString eb = i < b.size() ? b[i] : QStringLiteral("<fim>");
            ASSERT_EQ(ea.toStdString(), eb.toStdString()) << nome.toStdString() << " linha " << i + 1;
        }
    }

    ui::ScriptedServices services;
    ui::Services* previous = nullptr;
    std::unique_ptr<hostmirror::InvoiceMirrorForm> form;
    QStringList printerErrors;
};

} // namespace espelho_teste

/*
 * Three ways of switching texts by language are exercised here. A dispatcher holds the active
 * position, counted from 1, and form translations rewrite the widgets of a subscribed form each
 * time that position changes. The localizer works apart from both: it reads its languages and
 * texts from an ini file and counts positions from 0, so an index of one can't be handed to the
 * other unchanged.
 */
#include "i18n/FormTranslations.h"
#include "i18n/LangDispatcher.h"
#include "i18n/Localizer.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(LangDispatcher, KeepsTheActiveLanguageWithinItsList) {
    i18n::LangDispatcher d(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    // A new dispatcher starts at 1. With three names, 0 and 4 are refused and leave the accepted 3
    // in place.
    EXPECT_EQ(d.activeLanguage(), 1);
    EXPECT_TRUE(d.setActiveLanguage(3));
    EXPECT_FALSE(d.setActiveLanguage(0));
    EXPECT_FALSE(d.setActiveLanguage(4));
    EXPECT_EQ(d.activeLanguage(), 3);
    EXPECT_EQ(d.languageName(3), QStringLiteral("English"));
}

TEST(FormTranslations, SubscribedFormsFollowTheDispatcher) {
    i18n::LangDispatcher d(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    i18n::FormTranslations t;
    // An entry is tied to an object name and a property; its texts follow the dispatcher's order,
    // so position 3 picks "Preview".
    t.add(QStringLiteral("B_Visualiza"), "text",
          {QStringLiteral("Visualizar"), QStringLiteral("Visualizar"), QStringLiteral("Preview")});
    t.add(QStringLiteral("F_Teste"), "windowTitle",
          {QStringLiteral("Relatório"), QStringLiteral("Informe"), QString()});

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("F_Teste"));
    auto* label = new QLabel(form);
    label->setObjectName(QStringLiteral("B_Visualiza"));
    // Subscribing translates at once: the label has no text until here.
    t.subscribe(form, d);
    EXPECT_EQ(label->text(), QStringLiteral("Visualizar"));

    d.setActiveLanguage(3);
    EXPECT_EQ(label->text(), QStringLiteral("Preview"));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Relatório")); // no English text: the first language's
    d.setActiveLanguage(2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Informe"));

    // The label goes with its parent, while d and t live on with the subscription.
    delete form;
    d.setActiveLanguage(1); // the form is gone: nothing to translate, nothing crashes
}

TEST(Localizer, SelectsAClampedPositionOfTheFilesLanguages) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/traducaodevexpress.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; translations\n[English]\nsdxGridNoDataInfo=<No data>\n"
            "[Portugu\xc3\xaas]\nsdxGridNoDataInfo=\"<Sem dados>\"\n");
    // Closing flushes the buffered bytes, which the localizer then reads by path.
    f.close();

    i18n::Localizer l;
    EXPECT_EQ(l.translate(QStringLiteral("sdxGridNoDataInfo"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    ASSERT_TRUE(l.loadFromFile(path));
    EXPECT_EQ(l.languages(), QStringList({QStringLiteral("English"), QString::fromUtf8("Português")}));
    l.selectLanguage(1);
    l.activate();
    EXPECT_EQ(i18n::Localizer::current(), &l);
    // The quotes around the value in the file are not part of the text.
    EXPECT_EQ(l.translate(QStringLiteral("sdxGridNoDataInfo"), {}), QStringLiteral("<Sem dados>"));
    EXPECT_EQ(l.translate(QStringLiteral("unknown"), QStringLiteral("kept")), QStringLiteral("kept"));
    l.selectLanguage(5); // beyond the list: the last entry
    EXPECT_EQ(l.selectedLanguage(), 1);
    l.selectLanguage(0);
    EXPECT_EQ(l.translate(QStringLiteral("sdxGridNoDataInfo"), {}), QStringLiteral("<No data>"));

    i18n::Localizer missing;
    EXPECT_FALSE(missing.loadFromFile(dir.path() + QStringLiteral("/absent.ini")));
}

} // namespace

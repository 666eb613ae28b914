// Message-dialog translations follow the dispatcher: each language installs
// its texts for every message box; an empty text keeps our own.
#include "i18n/DialogTranslations.h"
#include "ui/DialogTexts.h"
#include "ui/Messages.h"
#include "ui/Scripted.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(DialogTranslations, MessageBoxesFollowTheActiveLanguage) {
    i18n::LangDispatcher dispatcher({"Portuguese", "Spanish", "English"});
    i18n::DialogTranslations table;
    table.add("Warning", {"Warning", "Advertencia", "Warning"});
    table.add("&Yes", {"", "&Sí", "&Yes"});
    {
        QObject owner;
        table.subscribe(&owner, dispatcher);
        ui::ScriptedServices script;

        struct Case {
            int language;
            QString caption, yes;
        } cases[] = {{2, "Advertencia", "&Sí"}, {3, "Warning", "&Yes"}, {1, "Warning", ""}};
        for (const Case& c : cases) {
            dispatcher.setActiveLanguage(c.language);
            ui::message(ui::MessageKind::Warning, "x", {}, ui::Yes | ui::No, ui::Yes);
            EXPECT_EQ(script.messages.last().caption, c.caption) << c.language;
            EXPECT_EQ(ui::buttonText(ui::Yes), c.yes) << c.language;
            EXPECT_EQ(ui::buttonText(ui::No), QString()) << c.language; // not in this table
        }
        dispatcher.setActiveLanguage(2);
    }
    // The owner is gone: a later change no longer reaches the table.
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(ui::kindTitle(ui::MessageKind::Warning), "Advertencia");
    ui::clearDialogTexts();
    EXPECT_EQ(ui::kindTitle(ui::MessageKind::Warning), "Aviso");
}

} // namespace

/*
 * Tests the password dialog. Each dialog test registers a hook with tests::onNextModal that types
 * into the field named EditPassword and then presses a key or clicks a button, and checks what
 * exec() returns. The parameterised suites run one test per row of Entry or Match, and PrintTo
 * plus the name lambdas label each row by its name. A separate test checks the label, its buddy,
 * the masked echo and the empty default of the ExpectedPassword property. The Match suite calls
 * the static matches directly, without a dialog.
 */
#include "desk/common/TFormPassword.h"

#include "desk/common/Prompter.h"
#include "tests/desk/common/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using desk::common::TFormPassword;

namespace {

// One row of the dialog suite: what is typed, the key pressed after it, and whether exec() must
// return Accepted.
struct Entry {
    const char *name;
    const char *typed;
    int key; // the key pressed after typing
    bool confirmed;
};

// gtest finds this overload by argument lookup, so a failing row is shown by its name rather than
// as raw bytes.
void PrintTo(const Entry &entry, std::ostream *os)
{
    *os << entry.name;
}

class TFormPasswordEntryTest : public testing::TestWithParam<Entry> {};

TEST_P(TFormPasswordEntryTest, ClosesWithResult)
{
    TFormPassword form;
    form.setWindowTitle(QStringLiteral("ZELK - Gestione Agenzia Immobiliare"));
    form.setExpectedPassword(QStringLiteral("Segreto7"));
    const Entry entry = GetParam();
    // exec() blocks until the dialog closes, so the typing must be queued before it. The lambda
    // captures entry by value, so it does not depend on this scope while the modal loop runs.
    tests::onNextModal([entry](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("EditPassword"));
        QTest::keyClicks(edit, QString::fromUtf8(entry.typed));
        // The int is cast back to a key. In the rows, Return and Enter confirm, while Escape
        // rejects even after the exact password.
        QTest::keyClick(edit, Qt::Key(entry.key));
    });
    const int result = form.exec();
    // Example: "SEGRETO7" against "Segreto7" differs only in the case of ASCII letters, so it is
    // Accepted. "segreto8" differs in its last digit, so it is Rejected.
    EXPECT_EQ(result, entry.confirmed ? QDialog::Accepted : QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Entries, TFormPasswordEntryTest,
                         testing::Values(Entry{"Capitals", "SEGRETO7", Qt::Key_Return, true},
                                         Entry{"Exact", "Segreto7", Qt::Key_Enter, true},
                                         Entry{"Wrong", "segreto8", Qt::Key_Return, false},
                                         Entry{"Escape", "Segreto7", Qt::Key_Escape, false}),
                         [](const testing::TestParamInfo<Entry> &info) {
                             // The row name becomes the test's suffix, for example
                             // Entries/TFormPasswordEntryTest.ClosesWithResult/Capitals. gtest
                             // accepts only letters, digits and underscores here, so the names
                             // have no blanks.
                             return std::string(info.param.name);
                         });

TEST(TFormPasswordTest, ButtonsConfirmAndCancel)
{
    // Each pass builds a fresh form. "ABC" matches "abc" whatever the case, so the only thing that
    // differs between passes is the button clicked: ButtonConferma gives Accepted and
    // ButtonAnnulla gives Rejected.
    for (const auto &[name, confirmed] :
         {std::pair{"ButtonConferma", true}, std::pair{"ButtonAnnulla", false}}) {
        TFormPassword form;
        form.setExpectedPassword(QStringLiteral("abc"));
        // findChild takes a QString, so the Latin-1 name is converted once and captured by value.
        tests::onNextModal([name = QString::fromLatin1(name)](QWidget *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("EditPassword")),
                             QStringLiteral("ABC"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(name), Qt::LeftButton);
        });
        // Streaming name tells which of the two passes failed.
        EXPECT_EQ(form.exec(), confirmed ? QDialog::Accepted : QDialog::Rejected) << name;
    }
}

TEST(TFormPasswordTest, LabelIsBoundToHiddenEdit)
{
    TFormPassword form;
    // The children are looked up without showing the form, so they must exist once construction
    // ends.
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("EditPassword"));
    auto *label = form.findChild<QLabel *>(QStringLiteral("LabelPassword"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("&Parola Chiave:"));
    // With '&' in the text, P is the label's mnemonic, and the buddy is the widget that takes
    // focus when it is used.
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // With no call to setExpectedPassword, the property reads back as an empty string.
    EXPECT_EQ(form.property("ExpectedPassword").toString(), QString());
}

// One row of the match suite: equal is the result matches(typed, expected) must give.
struct Match {
    const char *name;
    const char *typed;
    const char *expected;
    bool equal;
};

void PrintTo(const Match &match, std::ostream *os)
{
    *os << match.name;
}

class TFormPasswordMatchTest : public testing::TestWithParam<Match> {};

// Only the letters a to z compare without regard to case; accented letters must match exactly.
TEST_P(TFormPasswordMatchTest, IgnoresCaseOfAsciiLettersOnly)
{
    EXPECT_EQ(TFormPassword::matches(QString::fromUtf8(GetParam().typed),
                                     QString::fromUtf8(GetParam().expected)),
              GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Texts, TFormPasswordMatchTest,
                         testing::Values(Match{"Capitals", "SEGRETO", "segreto", true},
                                         Match{"MixedCase", "sEgReTo", "SeGrEtO", true},
                                         Match{"SameAccented", "CITTà", "città", true},
                                         Match{"AccentedCapital", "CITTÀ", "città", false},
                                         Match{"TrailingBlank", "segreto ", "segreto", false},
                                         Match{"Shorter", "segret", "segreto", false},
                                         // '[' and '{' differ by the case bit, not letters.
                                         Match{"BracketBrace", "[", "{", false},
                                         Match{"BothEmpty", "", "", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

/*
 * Checks character limits and input cleaning on line edits made by widgets::makeBox and related
 * helpers. text::leftCharacters and characterCount count a surrogate pair as one character and
 * each code point separately. Text typed, pasted, dropped or set by the program is cut to the
 * limit without splitting a pair, and what the limit drops comes from what was just put in.
 * Further tests cover a digit filter, a whole-number box, control and direction characters, line
 * breaks made into blanks, a judge of whole input and TextArea. Typing sends one key event per
 * entry of characters(); paste goes through the clipboard and drops through testing::dropText.
 */
#include "drop_text.h"
#include "testregistry.h"

#include "platform/text.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/character_limit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QWidget>

using namespace platform;

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
// A high surrogate alone, with no low half after it.
const QString kHigh(QChar(0xD83D));                            // half of it

QString letters(int n) { return QString(n, QLatin1Char('a')); }

// The text's characters one by one, an emoji as one.
QStringList characters(const QString &text)
{
    QStringList list;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate takes the next unit with it whatever that unit is, and one at the end
        // stands alone; e.g. "a" followed by kEmoji gives two entries, the emoji whole.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        list << text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return list;
}

// No half character, so the text converts to UTF-8 and back unchanged.
bool whole(const QString &text) { return QString::fromUtf8(text.toUtf8()) == text; }

} // namespace

class TestCharacterLimit : public QObject {
    Q_OBJECT
private slots:
    void cuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("characters");
        // count is how many characters leftCharacters keeps, and characters is characterCount of
        // the whole text.
        QTest::newRow("empty") << QString() << 3 << QString() << 0;
        QTest::newRow("plain") << "abcdef" << 3 << "abc" << 6;
        QTest::newRow("Turkish letters, one unit each") << "ğüşİÇö" << 4 << "ğüşİ" << 6;
        // "ab", the emoji and "c" cut at 3 keep a, b and the emoji, four UTF-16 units; a combining
        // mark counts as its own character, so e with its accent is 2.
        QTest::newRow("pair at the cut stays") << "ab" + kEmoji + "c" << 3 << "ab" + kEmoji << 4;
        QTest::newRow("pair past the cut goes whole") << "ab" + kEmoji << 2 << "ab" << 3;
        QTest::newRow("only pairs") << kEmoji + kEmoji + kEmoji << 2 << kEmoji + kEmoji << 3;
        QTest::newRow("fewer than asked") << "a" + kEmoji << 10 << "a" + kEmoji << 2;
        QTest::newRow("none asked") << kEmoji << 0 << QString() << 1;
        QTest::newRow("a lone half is one") << "a" + kHigh + "b" << 2 << "a" + kHigh << 3;
        QTest::newRow("a mark after its letter is its own") << QString::fromUtf8("e\xCC\x81") << 1 << "e" << 2;
    }
    void cuts()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, left);
        QFETCH(int, characters);
        QCOMPARE(text::leftCharacters(text, count), left);
        QCOMPARE(text::characterCount(text), characters);
    }

    // Typing and pasting into a limited box: the limit counts characters,
    // what goes beyond it is dropped whole, from what was just put in.
    void typing_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        // 49 letters leave room for one character, so the emoji fits as the 50th though it makes
        // 51 units, with the cursor after it at 51; a full box drops a whole emoji, never half.
        QTest::newRow("last character an emoji") << 50 << letters(49) << 49 << kEmoji << false << letters(49) + kEmoji << 51;
        QTest::newRow("emoji past a full box") << 50 << letters(50) << 50 << kEmoji << false << letters(50) << 50;
        QTest::newRow("letter past a full box") << 50 << letters(49) + kEmoji << 51 << "b" << false
                                                << letters(49) + kEmoji << 51;
        QTest::newRow("pasted emojis, room for one") << 50 << letters(49) << 49 << kEmoji + kEmoji << true
                                                     << letters(49) + kEmoji << 51;
        // Limit 5 over "abcd" leaves room for one: X goes in at the cursor and YZ is dropped, so
        // the cursor moves from 2 to 3.
        QTest::newRow("pasted in the middle") << 5 << "abcd" << 2 << "XYZ" << true << "abXcd" << 3;
        QTest::newRow("emoji pasted in the middle") << 4 << "abc" << 1 << kEmoji + "Z" << true << "a" + kEmoji + "bc" << 3;
        // Limit 3 over "a" leaves room for two characters: the emoji and b, so the cursor moves
        // from 1 to 1 + 2 + 1 = 4.
        QTest::newRow("mixed paste") << 3 << "a" << 1 << kEmoji + "b" + kEmoji << true << "a" + kEmoji + "b" << 4;
        QTest::newRow("one-character box") << 1 << QString() << 0 << kEmoji << false << kEmoji << 2;
        QTest::newRow("pairs only to the limit") << 3 << QString() << 0 << kEmoji.repeated(5) << true << kEmoji.repeated(3) << 6;
    }
    void typing()
    {
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), limit);
        box->setText(before);
        box->setCursorPosition(cursor);
        // insert stands for a paste; a key event with Key_unknown carries the whole typed string
        // as its text.
        if (paste)
            box->insert(typed);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, Qt::NoModifier);
        QCOMPARE(box->text(), after);
        QCOMPARE(box->cursorPosition(), cursorAfter);
        // whole() fails when a lone surrogate is left in the box.
        QVERIFY(whole(box->text()));
        QCOMPARE(widgets::characterLimit(box), limit);
    }

    // A text the program puts in is cut to the limit, never inside a character.
    void textSetByTheProgram_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // With a limit of 50, a 51st character is cut after the emoji or before it, whole either
        // way; 60 emojis keep 50, which is 100 units.
        QTest::newRow("fits with its emoji") << letters(49) + kEmoji << letters(49) + kEmoji;
        QTest::newRow("cut after the emoji") << letters(49) + kEmoji + "x" << letters(49) + kEmoji;
        QTest::newRow("cut before the emoji") << letters(50) + kEmoji << letters(50);
        QTest::newRow("all emojis") << kEmoji.repeated(60) << kEmoji.repeated(50);
    }
    void textSetByTheProgram()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), 50);
        box->setText(text);
        QCOMPARE(box->text(), shown);
    }

    // A box with a validator of its own keeps it under the limit, also when
    // the limit is set again.
    void ownValidatorStillJudges()
    {
        // The later limit of 3 replaces 2; the box's own validator still refuses "1a" whole,
        // passes "12345", which the limit cuts to "123", and setText is cut the same way.
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), 9);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        widgets::limitCharacters(box, 2);
        widgets::limitCharacters(box, 3);
        QCOMPARE(widgets::characterLimit(box), 3);
        box->insert(QStringLiteral("1a"));
        QCOMPARE(box->text(), QString()); // refused by the box's own rule
        box->insert(QStringLiteral("12345"));
        QCOMPARE(box->text(), QStringLiteral("123"));
        box->insert(kEmoji);
        QCOMPARE(box->text(), QStringLiteral("123"));
        box->setText(QStringLiteral("98765"));
        QCOMPARE(box->text(), QStringLiteral("987"));
    }

    // A box that takes digits only: what is pasted or dropped in is filtered
    // as the same characters typed one by one are, before the length limit.
    void filteredAlike_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        // When true, the text already in the box is selected, so what comes in replaces it.
        QTest::addColumn<bool>("selected"); // the text before is selected, to be replaced
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("a sign alone") << 2 << QString() << false << "%" << QString();
        QTest::newRow("a digit and a letter") << 2 << QString() << false << "3x" << "3";
        QTest::newRow("letters before the digits") << 2 << QString() << false << "x12" << "12";
        // Filtering comes before the limit: "1a2b3" becomes "123", then is cut to "12".
        QTest::newRow("beyond the limit once filtered") << 2 << QString() << false << "1a2b3" << "12";
        QTest::newRow("an emoji among the digits") << 3 << QString() << false << "4" + kEmoji + "5" << "45";
        QTest::newRow("after what the box holds") << 4 << "12" << false << "-3 4" << "1234";
        // A sign filtered away leaves nothing to put in, so the selection is kept; "%7" becomes
        // "7" and replaces it.
        QTest::newRow("a sign over a selection keeps it") << 4 << "12" << true << "%" << "12";
        QTest::newRow("a digit and a sign over a selection") << 4 << "12" << true << "%7" << "7";
    }
    void filteredAlike()
    {
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(bool, selected);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), limit);
        // The predicate is asked about each character, here ASCII digits only.
        widgets::filterCharacters(box, [](QChar c) { return c >= u'0' && c <= u'9'; });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        // Each way of putting text in starts from the same box: the text set again, and either all
        // of it selected or the cursor at the end with no selection.
        auto fresh = [&] {
            box->setText(before);
            if (selected)
                box->selectAll();
            else
                box->end(false);
        };
        fresh();
        for (const QString &key : characters(text))
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(box->text(), after);

        fresh();
        // The Paste key sequence sent to the box pastes the clipboard's text, as the user's
        // shortcut does.
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), after);

        if (selected)
            return; // a drop goes where it is let go, past the selection
        fresh();
        // The drop point lies near the right edge, after the text already in the box.
        testing::dropText(box, text, QPoint(box->width() - 2, box->height() / 2));
        QCOMPARE(box->text(), after);
    }

    // A box for a whole number of two digits shows a decimal as it was
    // typed, never cut back to its mark; what it cannot hold goes the same
    // way typed, pasted or dropped.
    void wholeNumberShownAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("whole number") << "12" << "12";
        QTest::newRow("half") << "7,5" << "7,5";
        QTest::newRow("two digits and a half") << "12.5" << "12.5";
        // Two whole digits at most: a third is dropped, while decimals are kept as typed.
        QTest::newRow("a third digit") << "123" << "12";
        // Traced: 1 and the comma are kept, the second mark is dropped, then 2 and 3 follow to
        // give "1,23"; "1,234" stops at the same two decimals.
        QTest::newRow("a second mark") << "1,2.3" << "1,23";
        QTest::newRow("decimals to the limit") << "1,234" << "1,23";
        // The minus, the letter and the percent sign go, leaving "7,5".
        QTest::newRow("letters and signs") << "-7a,5%" << "7,5";
        QTest::newRow("a mark first") << ",5" << ",5";
    }
    void wholeNumberShownAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QWidget parent;
        QLineEdit *box = widgets::makeWholeNumberBox(&parent, QStringLiteral("box"), 2);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        for (const QString &key : characters(text))
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(box->text(), after);

        // The box is emptied before each of the three ways, so they all start alike.
        box->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), after);

        box->clear();
        testing::dropText(box, text, QPoint(box->width() - 2, box->height() / 2));
        QCOMPARE(box->text(), after);
    }

    // Control characters and direction overrides pasted, dropped or typed
    // into a box go nowhere; they take no room from the limit. What the
    // program sets is kept as it is.
    void controlCharactersKeptOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // Only the escape character goes; the rest of the sequence is ordinary text and stays.
        QTest::newRow("escape sequence") << "Ali\u001B[1mVeli" << "Ali[1mVeli";
        QTest::newRow("nul and bell") << QStringLiteral("A\u0000l\u0007i") << "Ali";
        QTest::newRow("zero-width space, non-joiner, joiner") << "TEST\u200BAD\u200C\u200D" << "TESTAD";
        QTest::newRow("word joiner, byte-order mark, soft hyphen") << "\uFEFFA\u2060l\u00ADi" << "Ali";
        QTest::newRow("delete and C1") << "A\u007Fl\u0085i\u009B" << "Ali";
        QTest::newRow("direction overrides, embeddings, marks")
            << "\u202EilA\u202C \u202A\u202B\u202D\u200E\u200F\u061CVeli" << "ilA Veli";
        QTest::newRow("isolates") << "\u2066A\u2067l\u2068i\u2069" << "Ali";
        // The limit is 10: the removed characters take no room, so the 11 left are cut to
        // "123456789a".
        QTest::newRow("beyond the limit once dropped") << "\u202E123456789\u0007ab" << "123456789a";
        QTest::newRow("nothing else") << "\u001B\u202E" << QString();
        QTest::newRow("letters and an emoji stay") << "Çağ" + kEmoji << "Çağ" + kEmoji;
    }
    void controlCharactersKeptOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), 10);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        box->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), after);

        box->clear();
        testing::dropText(box, text);
        QCOMPARE(box->text(), after);

        box->clear();
        for (const QString &key : characters(text))
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(box->text(), after);

        // Text set by the program skips the cleaning, so the direction override stays.
        box->setText(QStringLiteral("a\u202Eb"));
        QCOMPARE(box->text(), QStringLiteral("a\u202Eb"));
    }

    // A line break or a tab pasted or dropped into a one-line box stands
    // between words: one blank, none at the ends of the text.
    void lineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("two lines") << QString() << "NO 5\n2.KAT" << "NO 5 2.KAT";
        // The blanks around a break join it, and the whole run becomes one blank.
        QTest::newRow("CR LF with blanks around it") << QString() << "NO 5 \r\n 2.KAT" << "NO 5 2.KAT";
        QTest::newRow("tab") << QString() << "tab\there" << "tab here";
        QTest::newRow("a run of breaks and tabs") << QString() << "Cad.\n\n\t\u2028No" << "Cad. No";
        QTest::newRow("breaks at both ends") << QString() << "\r\nKAT\n" << "KAT";
        QTest::newRow("after a word in the box") << "NO 5" << "\n2.KAT" << "NO 5 2.KAT";
        // The box already ends with a blank, so the break adds no second one.
        QTest::newRow("after a blank in the box") << "NO 5 " << "\n2.KAT" << "NO 5 2.KAT";
        // The control characters beside the break go first, leaving one blank between A and B.
        QTest::newRow("control characters beside the break") << QString() << "A\u001B\n\u200BB" << "A B";
    }
    void lineBreaksBecomeBlanks()
    {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), 20);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        // For the paste the cursor goes to the end; for the drop only the text is set, since the
        // drop point decides where text goes.
        box->setText(before);
        box->end(false);
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), after);

        box->setText(before);
        testing::dropText(box, text, QPoint(box->width() - 2, box->height() / 2));
        QCOMPARE(box->text(), after);
    }

    // A box judging what is put in whole takes it, changed, or refuses it
    // whole, however it comes.
    void judgedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // " 3 4 " becomes "34" after "12"; "3 4 5 6" becomes "3456", which the limit of 5 cuts to
        // "12345".
        QTest::newRow("taken without its blanks") << " 3 4 " << "1234";
        QTest::newRow("refused whole") << "\u001B[31m34" << "12";
        QTest::newRow("cut to the limit once judged") << "3 4 5 6" << "12345";
    }
    void judgedWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QWidget parent;
        QLineEdit *box = widgets::makeBox(&parent, QStringLiteral("box"), 5);
        // The judge gets the whole text put in and returns what to insert, or nullopt to refuse
        // all of it; here blanks are dropped, digits kept and anything else refuses.
        widgets::judgeInput(box, [](const QString &put) -> std::optional<QString> {
            QString digits;
            for (QChar c : put) {
                if (c.isDigit())
                    digits += c;
                else if (c != u' ')
                    return std::nullopt;
            }
            return digits;
        });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        box->setText(QStringLiteral("12"));
        box->end(false);
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text(), after);

        box->setText(QStringLiteral("12"));
        testing::dropText(box, text, QPoint(box->width() - 2, box->height() / 2));
        QCOMPARE(box->text(), after);
    }

    // A box of several lines keeps a pasted line break as Enter makes one,
    // and drops the other control characters however they come.
    void textAreaKeepsLinesOnly()
    {
        QWidget parent;
        auto *area = new widgets::TextArea(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        area->setFocus();
        // CR LF, a lone CR and the paragraph separator each become one line break; escape, NUL,
        // the override and the trailing tab and bell go.
        QGuiApplication::clipboard()->setText(QStringLiteral("Cad.\u001B[0m 5\r\nNo\u0000 \u202E7\rKat\u2029Sk.\t\u0007"));
        QTest::keySequence(area, QKeySequence::Paste);
        QCOMPARE(area->toPlainText(), QStringLiteral("Cad.[0m 5\nNo 7\nKat\nSk."));

        area->clear();
        // A tab becomes a blank that merges with blanks beside it, and the invisible characters
        // go, leaving "tab here x".
        QGuiApplication::clipboard()->setText(QStringLiteral("tab\there\u200B\u00AD \t\u2060x"));
        QTest::keySequence(area, QKeySequence::Paste);
        QCOMPARE(area->toPlainText(), QStringLiteral("tab here x"));

        area->clear();
        // Typed direction characters are dropped too, while Return still makes a line break.
        for (const QString &key : {QStringLiteral("a"), QStringLiteral("\u202E"), QStringLiteral("\u2066"), QStringLiteral("b")})
            QTest::sendKeyEvent(QTest::Click, area, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, QStringLiteral("c"));
        QCOMPARE(area->toPlainText(), QStringLiteral("ab\nc"));

        area->clear();
        // The drop is aimed at the area's viewport, the widget that shows its text.
        testing::dropText(area->viewport(), QStringLiteral("x\u0007\ny"));
        QCOMPARE(area->toPlainText(), QStringLiteral("x\ny"));
    }

    void plainBoxHasNoLimit()
    {
        QLineEdit box;
        // A line edit not made by makeBox reports its maxLength as its limit, until
        // limitCharacters sets one.
        QCOMPARE(widgets::characterLimit(&box), box.maxLength());
        widgets::limitCharacters(&box, 7);
        QCOMPARE(widgets::characterLimit(&box), 7);
    }
};

PERSONEL_TEST(TestCharacterLimit);
#include "tst_character_limit.moc"

#include "platform/widgets/character_limit.h"

#include "platform/text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace platform::widgets {

namespace {

// A line break (CR, LF, the line and paragraph separators) or a tab,
// vertical tab or form feed.
bool separatesWords(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x2028 || u == 0x2029;
}

class BoxRule : public QValidator {
public:
    BoxRule(const QValidator *inner, QObject *parent) : QValidator(parent), m_inner(inner) {}

    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    void setAllowed(std::function<bool(QChar)> allowed) { m_allowed = std::move(allowed); }
    void setJudge(std::function<std::optional<QString>(const QString &)> judge) { m_judge = std::move(judge); }
    void setShape(std::function<bool(const QString &)> shape) { m_shape = std::move(shape); }

    State validate(QString &input, int &pos) const override
    {
        if (!filter(input, pos))
            return Invalid;
        if (m_limit >= 0)
            cut(input, pos);
        const State state = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (state != Invalid)
            m_last = input;
        return state;
    }

    void setLast(const QString &text) { m_last = text; }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    // Drops the characters the box does not take from what a change of the
    // user's put in (what the program sets is kept as it is). False when the
    // change brought none it takes: it is refused whole, as a key the box
    // does not take is, so a selection it would have replaced stays.
    bool filter(QString &input, int &pos) const
    {
        const auto *box = qobject_cast<const QLineEdit *>(parent());
        if (box && !box->isUndoAvailable())
            return true; // a text set by the program
        qsizetype same = 0;
        while (same < input.size() && same < m_last.size() && input.at(same) == m_last.at(same))
            ++same;
        qsizetype sameEnd = 0;
        while (sameEnd < input.size() - same && sameEnd < m_last.size() - same
               && input.at(input.size() - 1 - sameEnd) == m_last.at(m_last.size() - 1 - sameEnd))
            ++sameEnd;
        const QString put = input.mid(same, input.size() - same - sameEnd);
        if (put.isEmpty())
            return true;
        const QString before = input.left(same), after = input.right(sameEnd);
        if (m_judge) {
            const std::optional<QString> kept = m_judge(put);
            if (!kept)
                return false;
            input = before + *kept + after;
            pos = int(qBound(same, qsizetype(pos), same + put.size()) - put.size() + kept->size());
            pos = qBound(int(same), pos, int(same + kept->size()));
            return true;
        }
        if (!takesAny(put))
            return false;
        // A run of line breaks and tabs, with the blanks around it, stands
        // between two words: one blank, none where either side has no word
        // or the box takes no blank.
        const bool takesBlank = !m_allowed || m_allowed(u' ');
        QString kept;
        int keptBeforePos = 0;
        bool gap = false;
        auto lastKept = [&] { return kept.isEmpty() ? (before.isEmpty() ? QChar() : before.back()) : kept.back(); };
        auto isBlank = [](QChar c) { return c.isNull() || c.isSpace(); };
        for (qsizetype i = 0; i < put.size(); ++i) {
            const QChar c = put.at(i);
            if (separatesWords(c)) {
                gap = true;
                while (!kept.isEmpty() && kept.back().isSpace()) {
                    kept.chop(1);
                    if (keptBeforePos > kept.size())
                        keptBeforePos = int(kept.size());
                }
                continue;
            }
            if (!takes(put, i))
                continue;
            if (gap && c.isSpace())
                continue;
            if (gap && takesBlank && !isBlank(lastKept())) {
                kept += u' ';
                if (same + i < pos)
                    ++keptBeforePos;
            }
            gap = false;
            kept += c;
            if (same + i < pos)
                ++keptBeforePos;
        }
        if (gap && takesBlank && !isBlank(lastKept()) && !after.isEmpty() && !after.front().isSpace()) {
            kept += u' ';
            if (same + put.size() <= pos)
                ++keptBeforePos;
        }
        if (m_shape) {
            // One character at a time, as typing them would go in.
            QString shaped;
            int shapedBeforePos = 0;
            for (qsizetype i = 0; i < kept.size(); ++i) {
                if (!m_shape(before + shaped + kept.at(i) + after))
                    continue;
                shaped += kept.at(i);
                if (i < keptBeforePos)
                    ++shapedBeforePos;
            }
            if (shaped.isEmpty() && !kept.isEmpty())
                return false;
            kept = shaped;
            keptBeforePos = shapedBeforePos;
        }
        const int putBeforePos = int(qBound(qsizetype(0), qsizetype(pos) - same, put.size()));
        input = before + kept + after;
        pos -= putBeforePos - keptBeforePos;
        return true;
    }

    // A character outside the basic plane stays whole when the box takes any
    // character; a filter of single characters drops both its halves.
    bool takes(const QString &text, qsizetype i) const
    {
        const QChar c = text.at(i);
        if (isControlCharacter(c))
            return false;
        if (!m_allowed)
            return true;
        return !c.isSurrogate() && m_allowed(c);
    }

    bool takesAny(const QString &text) const
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (takes(text, i))
                return true;
        return false;
    }

    void cut(QString &input, int &pos) const
    {
        qsizetype excess = text::characterCount(input) - m_limit;
        if (excess <= 0)
            return;
        // What was just typed or pasted ends at the cursor: its end goes.
        qsizetype start = qBound(qsizetype(0), qsizetype(pos), input.size());
        const qsizetype end = start;
        for (; excess > 0 && start > 0; --excess)
            start -= start >= 2 && input.at(start - 1).isLowSurrogate() && input.at(start - 2).isHighSurrogate() ? 2 : 1;
        input.remove(start, end - start);
        pos = int(start);
        if (excess > 0) {
            input = text::leftCharacters(input, m_limit);
            pos = qMin(pos, int(input.size()));
        }
    }

    int m_limit = -1;
    std::function<bool(QChar)> m_allowed;
    std::function<std::optional<QString>(const QString &)> m_judge;
    std::function<bool(const QString &)> m_shape;
    mutable QString m_last; // the text as last taken: what a change is measured against
    QPointer<const QValidator> m_inner;
};

// The box's rule, made over the validator it has when it has none yet.
BoxRule *ruleOf(QLineEdit *box)
{
    if (auto *own = const_cast<BoxRule *>(dynamic_cast<const BoxRule *>(box->validator())))
        return own;
    auto *rule = new BoxRule(box->validator(), box);
    rule->setLast(box->text());
    box->setValidator(rule);
    return rule;
}

// Bidi controls: the Arabic letter mark, the left-to-right and right-to-left
// marks, the embeddings and overrides with their pop, and the isolates.
bool turnsDirection(char16_t u)
{
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// Format characters that show nothing: the soft hyphen, the Mongolian vowel
// separator, the zero-width space, non-joiner and joiner, the word joiner and
// the invisible operators, the byte-order mark (zero-width no-break space).
bool showsNothing(char16_t u)
{
    return u == 0x00AD || u == 0x180E || (u >= 0x200B && u <= 0x200D) || (u >= 0x2060 && u <= 0x2064) || u == 0xFEFF;
}

} // namespace

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 || turnsDirection(u) || showsNothing(u);
}

QString withoutControlCharacters(const QString &text, bool keepLineBreaks)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isControlCharacter(c)) {
            kept += c;
        } else if (keepLineBreaks && (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)) {
            kept += u'\n';
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (keepLineBreaks && separatesWords(c) && !kept.isEmpty() && !kept.back().isSpace()) {
            // A tab between two words: one blank.
            qsizetype next = i + 1;
            while (next < text.size() && isControlCharacter(text.at(next)) && !separatesWords(text.at(next)))
                ++next;
            if (next < text.size() && !text.at(next).isSpace() && !separatesWords(text.at(next)))
                kept += u' ';
        }
    }
    return kept;
}

void keepControlsOut(QLineEdit *box) { ruleOf(box); }

void TextArea::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QMimeData plain;
    plain.setText(withoutControlCharacters(source->text(), true));
    QPlainTextEdit::insertFromMimeData(&plain);
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    // Keys such as Enter, Tab and Backspace carry a control character and
    // act; only a character that turns the direction or shows nothing is
    // typed as text.
    const QString typed = event->text();
    if (std::any_of(typed.cbegin(), typed.cend(),
                    [](QChar c) { return turnsDirection(c.unicode()) || showsNothing(c.unicode()); })) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void limitCharacters(QLineEdit *box, int limit)
{
    // Room for every character to take two units; the validator keeps the count.
    box->setMaxLength(qMin(2 * limit, 32767));
    ruleOf(box)->setLimit(limit);
}

int characterLimit(const QLineEdit *box)
{
    if (const auto *own = dynamic_cast<const BoxRule *>(box->validator()); own && own->limit() >= 0)
        return own->limit();
    return box->maxLength();
}

void filterCharacters(QLineEdit *box, std::function<bool(QChar)> allowed)
{
    ruleOf(box)->setAllowed(std::move(allowed));
}

void judgeInput(QLineEdit *box, std::function<std::optional<QString>(const QString &)> rule)
{
    ruleOf(box)->setJudge(std::move(rule));
}

// Digits, at most one mark, at most `digits` digits on either side of it.
static bool wholeNumberShape(const QString &text, int digits)
{
    int whole = 0, marks = 0, fraction = 0;
    for (QChar c : text) {
        if (c == u',' || c == u'.')
            ++marks;
        else if (c < u'0' || c > u'9')
            return false;
        else
            ++(marks == 0 ? whole : fraction);
    }
    return marks <= 1 && whole <= digits && fraction <= digits;
}

void limitWholeNumber(QLineEdit *box, int digits)
{
    limitCharacters(box, 2 * digits + 1);
    BoxRule *rule = ruleOf(box);
    rule->setAllowed([](QChar c) { return (c >= u'0' && c <= u'9') || c == u',' || c == u'.'; });
    rule->setShape([digits](const QString &text) { return wholeNumberShape(text, digits); });
}

} // namespace platform::widgets

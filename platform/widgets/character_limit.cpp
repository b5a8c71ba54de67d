#include "platform/widgets/character_limit.h"

#include "platform/text.h"

#include <QLineEdit>
#include <QPointer>

namespace platform::widgets {

namespace {

class CharacterLimit : public QValidator {
public:
    CharacterLimit(int limit, const QValidator *inner, QObject *parent)
        : QValidator(parent), m_limit(limit), m_inner(inner)
    {
    }

    int limit() const { return m_limit; }
    const QValidator *inner() const { return m_inner; }

    State validate(QString &input, int &pos) const override
    {
        qsizetype excess = text::characterCount(input) - m_limit;
        if (excess > 0) {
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
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    int m_limit;
    QPointer<const QValidator> m_inner;
};

} // namespace

void limitCharacters(QLineEdit *box, int limit)
{
    const QValidator *inner = box->validator();
    if (const auto *own = dynamic_cast<const CharacterLimit *>(inner))
        inner = own->inner(); // a new limit replaces the old one
    // Room for every character to take two units; the validator keeps the count.
    box->setMaxLength(qMin(2 * limit, 32767));
    box->setValidator(new CharacterLimit(limit, inner, box));
}

int characterLimit(const QLineEdit *box)
{
    if (const auto *own = dynamic_cast<const CharacterLimit *>(box->validator()))
        return own->limit();
    return box->maxLength();
}

} // namespace platform::widgets

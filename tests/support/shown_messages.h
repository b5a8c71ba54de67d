#pragma once
// What the scripted responder was shown: the titles and texts of the boxes,
// and the section name ("Bölüm Adı") each error box reports.
#include "testenv.h"

#include <QStringList>

namespace testing {

inline QStringList titles(const TestEnv &env)
{
    QStringList l;
    for (const auto &m : env.responder.messages)
        l << m.title;
    return l;
}

inline QStringList texts(const TestEnv &env)
{
    QStringList l;
    for (const auto &m : env.responder.messages)
        l << m.text;
    return l;
}

// The section name an error box names.
inline QString errorSection(const platform::ui::Message &m)
{
    const QString label = QStringLiteral("Bölüm Adı      : ");
    const int at = int(m.text.indexOf(label));
    return m.text.mid(at + label.size()).section(QStringLiteral("\r\n"), 0, 0);
}

// The section names of the error boxes shown, in order.
inline QStringList errorSections(const TestEnv &env)
{
    QStringList out;
    for (const auto &m : env.responder.messages)
        if (m.title == QLatin1String("GENEL HATA"))
            out << errorSection(m);
    return out;
}

// The section name of the last error box, or "" when none was shown.
inline QString lastErrorSection(const TestEnv &env)
{
    for (auto it = env.responder.messages.crbegin(); it != env.responder.messages.crend(); ++it)
        if (it->title == QLatin1String("GENEL HATA"))
            return errorSection(*it);
    return QString();
}

} // namespace testing

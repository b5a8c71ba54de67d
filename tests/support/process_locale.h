#pragma once
// The process locale for the life of a scope (Qt sets the user's at start).
#include <QByteArray>

#include <clocale>

namespace testing {

class ProcessLocale {
public:
    explicit ProcessLocale(const char *name) : m_before(std::setlocale(LC_ALL, nullptr))
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_before.constData()); }
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;
    bool ok() const { return m_ok; }

private:
    QByteArray m_before;
    bool m_ok = false;
};

} // namespace testing

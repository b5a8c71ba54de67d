/*
 * Keeps a registry-like tree of keys and typed values in one text file under the user's
 * configuration folder. Each cRegistry call builds a fresh Store, loads the whole file, changes it
 * in memory and saves it back, so nothing is cached between calls. ClassKey (a root) and
 * SectionKey address a key and ValueKey a value; Value decodes stored bytes by their type and
 * setValue encodes by ValueType. The file holds "[path]" header lines, each followed by
 * "name=type:hex" lines, with "@" naming the unnamed default value.
 */
#include "registry.h"

#include "errors.h"
#include "whole_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

namespace zandrel {

namespace {

struct StoredValue {
    QString name;
    qint32 type = REG_NONE;
    QByteArray data;
};

struct StoredKey {
    QString path; // root name, "\", key path
    QList<StoredValue> values;
};

QString rootName(qint32 root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_PERFORMANCE_DATA: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    default: return {};
    }
}

// The full path of a key, or empty when the root is not a known one.
QString keyPath(qint32 root, const QString &section)
{
    const QString r = rootName(root);
    if (r.isEmpty())
        return {};
    // Both "/" and "\" separate levels and empty ones are dropped, so section "/Software//App\"
    // under HKEY_CURRENT_USER gives "HKEY_CURRENT_USER\Software\App"; an empty section names the
    // root itself.
    const QStringList parts = QString(section).replace(QLatin1Char('/'), QLatin1Char('\\'))
                                  .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? r : r + QLatin1Char('\\') + parts.join(QLatin1Char('\\'));
}

class Store {
public:
    bool load()
    {
        m_keys.clear();
        QFile f(registryFile());
        // A missing file is an empty registry, not an error.
        if (!f.exists())
            return true;
        if (!f.open(QIODevice::ReadOnly))
            return false;
        StoredKey *current = nullptr;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            // A bracketed line starts a new key; value lines before the first key, or lacking "="
            // or a ":" after it, are skipped.
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                m_keys.append({line.mid(1, line.size() - 2), {}});
                current = &m_keys.last();
                continue;
            }
            const int eq = line.indexOf(QLatin1Char('='));
            const int colon = line.indexOf(QLatin1Char(':'), eq + 1);
            if (!current || eq < 0 || colon < 0)
                continue;
            // Names are percent-encoded on save, so "=" and ":" inside a name cannot split the
            // line, and a real value named "@" appears as "%40", apart from the default value's
            // "@".
            const QString name = line.left(eq) == QLatin1String("@")
                                     ? QString()
                                     : QUrl::fromPercentEncoding(line.left(eq).toLatin1());
            // The type is the decimal between "=" and ":", the data the hex after it; a type that
            // is not a number reads as 0.
            current->values.append({name, line.mid(eq + 1, colon - eq - 1).toInt(),
                                    QByteArray::fromHex(line.mid(colon + 1).toLatin1())});
        }
        return true;
    }

    bool save() const
    {
        QDir().mkpath(QFileInfo(registryFile()).absolutePath());
        QSaveFile f(registryFile());
        if (!openWhole(f))
            return false;
        QByteArray out;
        for (const StoredKey &key : m_keys) {
            out += '[' + key.path.toUtf8() + "]\n";
            for (const StoredValue &v : key.values) {
                // A string "x" with its terminating NUL is written as hex "7800".
                out += (v.name.isEmpty() ? QByteArray("@") : QUrl::toPercentEncoding(v.name)) + '='
                       + QByteArray::number(v.type) + ':' + v.data.toHex() + '\n';
            }
        }
        return writeAll(f, out) && commitWhole(f);
    }

    StoredKey *find(const QString &path)
    {
        for (StoredKey &key : m_keys) {
            if (key.path.compare(path, Qt::CaseInsensitive) == 0)
                return &key;
        }
        return nullptr;
    }

    // The key and every key above it, made when missing.
    StoredKey *make(const QString &path)
    {
        // Every prefix gets its own key, root first: "HKEY_CURRENT_USER\A\B" adds
        // "HKEY_CURRENT_USER", "…\A" and "…\A\B" when missing.
        const QStringList parts = path.split(QLatin1Char('\\'));
        QString current;
        for (const QString &part : parts) {
            current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
            if (!find(current))
                m_keys.append({current, {}});
        }
        return find(path);
    }

    QStringList children(const QString &path) const
    {
        QStringList out;
        // Only direct children are listed, matched without regard to case and returned with the
        // casing stored in the file.
        const QString prefix = path + QLatin1Char('\\');
        for (const StoredKey &key : m_keys) {
            if (key.path.startsWith(prefix, Qt::CaseInsensitive)
                && !key.path.mid(prefix.size()).contains(QLatin1Char('\\')))
                out.append(key.path.mid(prefix.size()));
        }
        return out;
    }

    bool remove(const QString &path)
    {
        // Only the key itself is removed; DeleteKey refuses keys with children before calling
        // this.
        for (int i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i].path.compare(path, Qt::CaseInsensitive) == 0) {
                m_keys.removeAt(i);
                return true;
            }
        }
        return false;
    }

private:
    QList<StoredKey> m_keys;
};

StoredValue *findValue(StoredKey *key, const QString &name)
{
    for (StoredValue &v : key->values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

QString ExpandEnvironmentText(const QString &text)
{
    // Each %NAME% is replaced by that environment variable when it is set and left as written
    // otherwise: with HOME set, "%HOME%/x" becomes the home folder plus "/x", while "%NOPE%"
    // stays. "%%" never matches, as a name needs one character.
    static const QRegularExpression rx(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype last = 0;
    auto it = rx.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray name = m.captured(1).toLocal8Bit();
        out += text.mid(last, m.capturedStart() - last);
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData())
                                                           : m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

quint32 ReverseByteOrder(quint32 v)
{
    return qbswap(v);
}

} // namespace

QString registryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/zandrel/registry.ini");
}

bool cRegistry::KeyExists() const
{
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    // A root alone counts as existing even without its own entry; an unknown root or unreadable
    // file gives false.
    return !path.isEmpty() && store.load() && (store.find(path) || !path.contains(QLatin1Char('\\')));
}

bool cRegistry::CreateKey()
{
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    if (path.isEmpty() || !store.load())
        return false;
    if (store.find(path))
        return true;
    store.make(path);
    return store.save();
}

bool cRegistry::DeleteKey()
{
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    // Root keys (no "\") and keys with subkeys are never deleted.
    if (path.isEmpty() || !path.contains(QLatin1Char('\\')) || !store.load() || !store.find(path)
        || !store.children(path).isEmpty())
        return false;
    store.remove(path);
    return store.save();
}

bool cRegistry::DeleteValue()
{
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    if (path.isEmpty() || !store.load())
        return false;
    StoredKey *key = store.find(path);
    if (!key)
        return false;
    // Only the first value matching ValueKey, ignoring case, is removed; no match returns false
    // without saving.
    for (int i = 0; i < key->values.size(); ++i) {
        if (key->values[i].name.compare(ValueKey, Qt::CaseInsensitive) == 0) {
            key->values.removeAt(i);
            return store.save();
        }
    }
    return false;
}

QVariant cRegistry::Value()
{
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    // Default is returned for an unknown root, an unreadable file or a missing key or value;
    // ValueType changes only when a value is found.
    if (path.isEmpty() || !store.load())
        return Default;
    StoredKey *key = store.find(path);
    const StoredValue *v = key ? findValue(key, ValueKey) : nullptr;
    if (!v)
        return Default;
    ValueType = v->type;
    const QByteArray &d = v->data;
    switch (v->type) {
    case REG_SZ:
    case REG_MULTI_SZ:
        // Strings are stored with a trailing NUL, which left(size - 1) drops; empty data gives an
        // empty string.
        return QString::fromUtf8(d.left(qMax<qsizetype>(0, d.size() - 1)));
    case REG_EXPAND_SZ:
        return ExpandEnvironmentText(QString::fromUtf8(d.left(qMax<qsizetype>(0, d.size() - 1))));
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // Short data is padded with zeros to four bytes. Bytes 01 00 00 00 give 1 as REG_DWORD but
        // 16777216 after the swap for REG_DWORD_BIG_ENDIAN; the result is signed.
        QByteArray four = d.left(4);
        four.resize(4, '\0');
        quint32 n = qFromLittleEndian<quint32>(four.constData());
        if (v->type == REG_DWORD_BIG_ENDIAN)
            n = ReverseByteOrder(n);
        return qint32(n);
    }
    default:
        return d;
    }
}

void cRegistry::setValue(const QVariant &value)
{
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    StoredKey *key = nullptr;
    // The key and its parents are made and saved before the value is encoded, so the key remains
    // even when no value is stored.
    if (!path.isEmpty() && store.load())
        key = store.make(path);
    if (!key || !store.save()) {
        throw RaisedError{26001,
                          QStringLiteral("Failed to set registry value Key: '") + QString::number(ClassKey)
                              + QStringLiteral("',Section: '") + SectionKey + QStringLiteral("',Key: '")
                              + ValueKey + QStringLiteral("' to value: '") + m_lastValue.toString()
                              + QLatin1Char('\''),
                          QStringLiteral("zandrel.cRegistry")};
    }
    StoredValue stored{ValueKey, REG_NONE, {}};
    switch (ValueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        static const QRegularExpression variable(QStringLiteral("%.+%"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        const QString text = value.toString();
        // Text holding two "%" with something between is stored as REG_EXPAND_SZ and other text as
        // REG_SZ, whichever of the two ValueType named.
        stored.type = variable.match(text).hasMatch() ? REG_EXPAND_SZ : REG_SZ;
        stored.data = text.toUtf8() + '\0';
        break;
    }
    case REG_BINARY:
        if (value.typeId() != QMetaType::QByteArray)
            throw RaisedError{26001, QString(), QStringLiteral("zandrel.cRegistry")};
        stored.type = REG_BINARY;
        stored.data = value.toByteArray();
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        // Only Short and Int variants are stored, always as little-endian REG_DWORD even when
        // ValueType is the big-endian form; other variants store nothing.
        if (value.typeId() == QMetaType::Short || value.typeId() == QMetaType::Int) {
            stored.type = REG_DWORD;
            stored.data.resize(4);
            qToLittleEndian<qint32>(value.toInt(), stored.data.data());
        }
        break;
    default:
        break;
    }
    // m_lastValue changes even when nothing is stored; a REG_NONE result, from an unsupported
    // ValueType or variant, writes no value.
    m_lastValue = value;
    if (stored.type == REG_NONE)
        return;
    // A value with the same name in any case is overwritten in place, keeping its position in the
    // file.
    if (StoredValue *old = findValue(key, ValueKey))
        *old = stored;
    else
        key->values.append(stored);
    store.save();
}

bool cRegistry::EnumerateValues(QStringList &sKeyNames, int &iKeyCount) const
{
    iKeyCount = 0;
    sKeyNames.clear();
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    // An unknown root or unreadable file still returns true with no names; the default value is
    // listed as an empty name.
    if (path.isEmpty() || !store.load())
        return true;
    if (StoredKey *key = store.find(path)) {
        for (const StoredValue &v : key->values)
            sKeyNames.append(v.name);
    }
    iKeyCount = int(sKeyNames.size());
    return true;
}

bool cRegistry::EnumerateSections(QStringList &sSect, int &iSectCount) const
{
    iSectCount = 0;
    sSect.clear();
    const QString path = keyPath(ClassKey, SectionKey);
    Store store;
    if (path.isEmpty())
        return true;
    if (!store.load())
        return false;
    // A root lists its children even without its own entry.
    if (store.find(path) || !path.contains(QLatin1Char('\\')))
        sSect = store.children(path);
    iSectCount = int(sSect.size());
    return true;
}

void cRegistry::CreateEXEAssociation(const QString &sExePath, const QString &sClassName,
                                     const QString &sClassDescription, const QString &sAssociation,
                                     int lDefaultIconIndex)
{
    const QString command = sExePath + QStringLiteral(" \"%1\"");
    ClassKey = HKEY_CLASSES_ROOT;
    // An empty ValueKey writes each key's default value; every write goes through setValue with
    // the current ValueType and can throw.
    ValueKey.clear();
    const auto write = [this](const QString &section, const QString &text) {
        SectionKey = section;
        setValue(text);
    };
    // For association "txt" and class "App.File" this writes ".txt" = "App.File",
    // ".txt\shell\open\command" = the command, "App.File" = the description and its own
    // shell\open\command, and with index 0 "App.File\DefaultIcon" = the exe path plus ",0"; a
    // negative index skips the icon.
    write(QLatin1Char('.') + sAssociation, sClassName);
    write(QLatin1Char('.') + sAssociation + QStringLiteral("\\shell\\open\\command"), command);
    write(sClassName, sClassDescription);
    write(sClassName + QStringLiteral("\\shell\\open\\command"), command);
    if (lDefaultIconIndex >= 0)
        write(sClassName + QStringLiteral("\\DefaultIcon"), sExePath + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

namespace {

// Selects HKEY_CURRENT_USER\Console, value FullScreen, read as a DWORD.
cRegistry consoleValue()
{
    cRegistry reg;
    reg.ClassKey = HKEY_CURRENT_USER;
    reg.SectionKey = QStringLiteral("Console");
    reg.ValueKey = QStringLiteral("FullScreen");
    reg.ValueType = REG_DWORD;
    return reg;
}

} // namespace

int GetConsoleFullScreen()
{
    cRegistry reg = consoleValue();
    // A missing value gives Default converted to int.
    return reg.Value().toInt();
}

void SetConsoleFullScreen(int value)
{
    cRegistry reg = consoleValue();
    // A qint32 variant has type Int, so setValue stores it as REG_DWORD; a failure to save the key
    // throws RaisedError.
    reg.setValue(QVariant(qint32(value)));
}

} // namespace zandrel

#pragma once
// A program folder as the program leaves it: two institutions' databases and
// the shared ones made from the built templates, the settings files, help
// texts and a sick-visit relative file; the zip control's work folder in the
// test's own temporary folder. Helpers read archives with the system's
// Info-ZIP programs.
#include "modelenv.h"

#include "core/model/database.h"
#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "platform/db/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTest>

namespace testing {

struct ProgramFolder {
    static constexpr const char *Today = "11.12.2026";
    static constexpr const char *Ymd = "20261211";

    explicit ProgramFolder(ModelEnv &e) : env(e)
    {
        core::resetStartupValues();
        core::resetDataValues();
        QDir().mkpath(env.root() + QStringLiteral("/tmp"));
        env.setEnv("TMPDIR", env.root() + QStringLiteral("/tmp"));
        env.setEnv("PERSONEL_TODAY", QString::fromLatin1(Today));
        env.installTemplates();
        const QString mdq = app(QStringLiteral("MDQ/"));
        for (const char *kurum : {"1", "2"}) {
            QDir().mkpath(app(QStringLiteral("data/") + QLatin1String(kurum)));
            QFile::copy(mdq + QStringLiteral("personel.mdq"),
                        app(QStringLiteral("data/") + QLatin1String(kurum) + QStringLiteral("/Personel.mdb")));
        }
        QFile::copy(mdq + QStringLiteral("sabit.mdq"), app(QStringLiteral("sabit.mdb")));
        QFile::copy(mdq + QStringLiteral("user.mdq"), app(QStringLiteral("user.mdb")));
        QFile::copy(mdq + QStringLiteral("IL.mdq"), app(QStringLiteral("IL.mdb")));
        write(QStringLiteral("Kurum.ini"), "[KURUMLAR]\n1=Birinci Ltd\n2=Ikinci Ltd\n");
        write(QStringLiteral("eBildirge.ini"), "[eBildirge]\nKULLANICI=deneme\n");
        write(QStringLiteral("Ent.ini"), "[12345678901]\n12.2026=1\n");
        write(QStringLiteral("vizite.ky1"), "[YAKIN]\nAD=Ali\n");
        write(QStringLiteral("Fotolar/ayarlar.ini"), "[FOTO]\nBOY=1\n");
        const QStringList help = QDir(ModelEnv::binDir()).entryList({QStringLiteral("*.sys")}, QDir::Files);
        for (const QString &name : help)
            QFile::copy(ModelEnv::binDir() + QLatin1Char('/') + name, app(name));
        // personel.ini as the program makes it on first use.
        core::Setting(QString::fromLatin1(core::kSupportSection), QString::fromLatin1(core::kSupportUserKey));
    }

    QString app(const QString &relative) const { return env.appDir() + QLatin1Char('/') + relative; }
    QString root(const QString &relative) const { return env.root() + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &content) const
    {
        const QString path = app(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // The help texts beside the program.
    static QStringList helpTexts()
    {
        return QDir(ModelEnv::binDir()).entryList({QStringLiteral("*.sys")}, QDir::Files);
    }

    // Adds a firm row to an institution's database, so its content differs.
    void touchDatabase(const QString &relative, const QString &name) const
    {
        platform::db::Database db(app(relative));
        db.execute(QStringLiteral("INSERT INTO Firma (isyeriAdi) VALUES (?)"), {name});
    }

    // Every file under the program folder but the staging folder, with a
    // digest of its content.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        const QDir base(env.appDir());
        QDirIterator it(env.appDir(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = base.relativeFilePath(path);
            if (relative.startsWith(QLatin1String("tmpydk/")))
                continue;
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files.insert(relative, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }

    ModelEnv &env;
};

// Runs one of the system's archive programs and answers its exit code.
inline int runProgram(const QString &program, const QStringList &args, const QString &folder = QString(),
                      QByteArray *output = nullptr)
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The entry names of an archive, sorted.
inline QStringList archiveEntries(const QString &archive)
{
    QByteArray out;
    runProgram(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}, QString(), &out);
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// True when every entry of the archive tests sound with the password.
inline bool opensWith(const QString &archive, const QString &password)
{
    return runProgram(QStringLiteral("unzip"), {QStringLiteral("-tqq"), QStringLiteral("-P"), password, archive}) == 0;
}

// One entry's content.
inline QByteArray entryContent(const QString &archive, const QString &entry, const QString &password)
{
    QByteArray out;
    runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), password, archive, entry},
               QString(), &out);
    return out;
}

inline QByteArray fileContent(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace testing

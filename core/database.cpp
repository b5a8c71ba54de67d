/*
 * Every database path is derived from the program folder, or from AppDir when it is set, and
 * missing files are made by copying templates from the MDQ folder. The public operations run
 * inside Trap with a label. OpenDataDb relies on DataKontrolEt to create a missing institution
 * file and then resolves the path again. The shared data() values pick the institution when the
 * number given is 0 or less, and ReadMerlaYol stores the firm code it reads there.
 */
#include "database.h"

#include "error_box.h"
#include "ini_store.h"
#include "startup_values.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace fs = platform::fs;
namespace ui = platform::ui;
using platform::Error;

namespace {

const QString kMdqMessage = QStringLiteral("Program kurulum MDQ dosyaları bulunamadı. Lütfen Korvan bilgisayarı arayınız.");

// Callers return immediately after this call, so no template copy is attempted.
void showMdqMessageAndEnd()
{
    ui::MsgBox(kMdqMessage, ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
    ui::endProgram();
}

// Copies a template byte for byte to a database path that does not exist.
void copyTemplate(const QString &templatePath, const QString &target)
{
    // An empty result from findExisting is treated as a missing template.
    const QString source = fs::findExisting(templatePath);
    if (source.isEmpty())
        throw Error(platform::ErrFileNotFound, QStringLiteral("File not found: ") + templatePath);
    // QFile::copy never overwrites, so a target that already exists also fails here; for that
    // reason callers test for the file first.
    if (!QFile::copy(source, target))
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + target);
    // Owner and group are given read and write access; a failure to set the permissions is
    // ignored.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

// A number of 0 or less selects the active institution, which is itself 0 while none is chosen.
int kurumOrActive(int kurumNo) { return kurumNo > 0 ? kurumNo : data().AktifKurumNo; }

} // namespace

DataValues &data()
{
    static DataValues values;
    return values;
}

void resetDataValues() { data() = DataValues{}; }

QString appDirPath() { return startup().AppDir.isEmpty() ? fs::programDir() : startup().AppDir; }

QString mdqFolder() { return fs::resolve(fs::join(appDirPath(), QStringLiteral("MDQ"))); }

QString dataFolder() { return fs::resolve(fs::join(appDirPath(), QStringLiteral("data"))); }

QString kurumFolder(int kurumNo) { return fs::resolve(fs::join(dataFolder(), QString::number(kurumNo))); }

QString personelDbPath(int kurumNo)
{
    return fs::resolve(fs::join(kurumFolder(kurumNo), QStringLiteral("Personel.mdb")));
}

// An unknown kind gives the empty name.
QString templateName(int kind)
{
    switch (kind) {
    case dbPersonel:
        return QStringLiteral("personel.mdq");
    case dbSabit:
        return QStringLiteral("sabit.mdq");
    case dbUser:
        return QStringLiteral("user.mdq");
    case dbIl:
        return QStringLiteral("IL.mdq");
    default:
        return QString();
    }
}

QString dbPath(int kind, int kurumNo)
{
    switch (kind) {
    case dbPersonel:
        return personelDbPath(kurumOrActive(kurumNo));
    case dbSabit:
        return fs::resolve(fs::join(appDirPath(), QStringLiteral("sabit.mdb")));
    case dbUser:
        return fs::resolve(fs::join(appDirPath(), QStringLiteral("user.mdb")));
    case dbIl:
        return fs::resolve(fs::join(appDirPath(), QStringLiteral("IL.mdb")));
    default:
        return QString();
    }
}

Database OpenDataDb(int kind, int kurumNo)
{
    Database db;
    Trap(QStringLiteral("Data açılışında..."), [&] {
        // Kinds outside 1..4 leave db default-constructed.
        if (kind < dbPersonel || kind > dbIl)
            return;
        // The number is resolved once, so the check after DataKontrolEt looks at the same
        // institution.
        const int n = kurumOrActive(kurumNo);
        QString path = dbPath(kind, n);
        if (kind == dbPersonel) {
            if (!fs::isFile(path)) {
                // DataKontrolEt is called with a blank flag, so it announces a new folder. The
                // path is then resolved again, because the file may now exist under a different
                // spelling.
                DataKontrolEt(QString(), n);
                path = dbPath(kind, n);
                if (!fs::isFile(path)) {
                    ui::MsgBox(QStringLiteral("Data yaratmada sorunla karşılaşıldı. Program sonlandırılacaktır.\r\n\r\n"
                                              "Lütfen sistem yöneticisi ile görüşünüz."),
                               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
                    ui::endProgram();
                    return;
                }
            }
        } else if (!fs::isFile(path)) {
            // The other kinds need only their template; without the MDQ folder the program ends.
            if (!fs::isDir(mdqFolder())) {
                showMdqMessageAndEnd();
                return;
            }
            copyTemplate(fs::join(mdqFolder(), templateName(kind)), path);
        }
        // This line is reached only when the file exists or was just copied; a failed copy throws
        // past it.
        db = Database(path);
    });
    return db;
}

void CloseRecordset(Recordset &rs) noexcept { rs.close(); }

void CloseDatabase(Database &db) noexcept { db.close(); }

void DataKontrolEt(const QString &flag, int kurumNo)
{
    Trap(QStringLiteral("DataKontrolEt"), [&] {
        const int n = kurumOrActive(kurumNo);
        // With no institution chosen, nothing is created.
        if (n == 0)
            return;
        // mkpath also creates parent folders and succeeds when the folder already exists.
        QDir().mkpath(dataFolder());
        const QString folder = kurumFolder(n);
        const QString target = fs::join(folder, QStringLiteral("personel.mdb"));
        // For a new folder the template is copied, and the test below then returns before the
        // second message.
        if (!fs::isDir(folder)) {
            if (flag.trimmed().isEmpty())
                ui::MsgBox(QString::number(n) + QStringLiteral(". numaralı kuruma ait PERSONEL datası oluşturulacaktır."),
                           ui::vbInformation | ui::vbOKOnly, QStringLiteral("KORVAN VURIDAVURU"));
            QDir().mkpath(folder);
            if (!fs::isDir(mdqFolder())) {
                showMdqMessageAndEnd();
                return;
            }
            copyTemplate(fs::join(mdqFolder(), templateName(dbPersonel)), target);
        }
        // If the folder exists but the file does not, the missing file is announced whatever the
        // flag holds.
        if (fs::isFile(target))
            return;
        ui::MsgBox(folder + QStringLiteral("/personel.mdb dosyanız bulunamadı. Yeni data oluşturulacaktır."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("KORVAN VURIDAVURU"));
        if (!fs::isDir(mdqFolder())) {
            showMdqMessageAndEnd();
            return;
        }
        copyTemplate(fs::join(mdqFolder(), templateName(dbPersonel)), target);
    });
}

void CompactDb(const QString &path)
{
    Trap(QStringLiteral("compact işlemi"), [&] {
        const QString file = fs::resolve(path);
        // The backup name adds "x": "user.mdb" becomes "user.mdbx".
        const QString backup = fs::resolve(file + QLatin1Char('x'));
        try {
            // When the file is missing, any stale backup is removed; if that removal fails, it is
            // raised as an access error so that the in-use message below is shown.
            if (!fs::isFile(file)) {
                if (QFileInfo::exists(backup) && !QFile::remove(backup))
                    throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
                return;
            }
            platform::db::compact(file, backup);
        } catch (const Error &e) {
            // Only access errors turn into the message; every other error is rethrown to Trap.
            if (e.number() != platform::ErrPathFileAccess)
                throw;
            ui::MsgBox(QStringLiteral("Database başka bir bölümde kullanılıyor.\r\nProgram Compact işlemini şu an için "
                                      "yapamıyor.\r\n\r\nData: ")
                           + path,
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
        }
    });
}

void addFieldToTbl(const QString &table, const QString &column, int size, int kind, bool required,
                   bool allowZeroLength)
{
    Database db;
    Trap(QStringLiteral("addFieldToTbl"), [&] {
        // Kurum number 0 selects the active institution.
        db = OpenDataDb(dbPersonel, 0);
        if (!db.isOpen())
            return;
        try {
            // A successful lookup means the column exists. ErrItemNotFound means it does not; any
            // other error leaves the table untouched.
            db.column(table, column);
            return; // both exist
        } catch (const Error &e) {
            if (e.number() != platform::ErrItemNotFound)
                return;
        }
        // Only text columns (kind 1) take a size; every other kind is given 0.
        db.addColumn(table, column, platform::db::ColumnKind(kind), kind == 1 ? size : 0, required, allowZeroLength);
    });
    // The database is closed after Trap returns; a Database that was never opened is accepted
    // here.
    CloseDatabase(db);
}

bool KurumIniExists()
{
    bool exists = false;
    // exists stays false if the check throws.
    Trap(QStringLiteral("ini kontrol et"), [&] { exists = fs::isFile(KurumIniPath()); });
    return exists;
}

QString ReadTovraYol()
{
    // A missing ini gives the empty text without reading it.
    if (!fs::isFile(KurumIniPath()))
        return QString();
    return IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("TOVRA"), QStringLiteral("YOL"));
}

QString ReadMerlaYol()
{
    // The firm code is cleared first, so a missing ini leaves it empty rather than holding a value
    // from an earlier read.
    data().MerlaKurum.clear();
    if (!fs::isFile(KurumIniPath()))
        return QString();
    const QString yol = IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("MERLA"), QStringLiteral("YOL"));
    data().MerlaKurum = IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("MERLA"), QStringLiteral("KURUM"));
    return yol;
}

} // namespace core

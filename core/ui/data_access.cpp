#include "core/ui/data_access.h"

#include "core/model/firm_values.h"
#include "core/model/login_state.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/ui/error_box.h"
#include "core/ui/jet_takeover.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"
#include "platform/widgets/busy_cursor.h"

#include <QCoreApplication>
#include <QThread>

namespace core {

namespace ui = platform::ui;
using platform::Error;

namespace {

const QString kVuridavuru = QStringLiteral("KORVAN VURIDAVURU");

// The template folder is part of the installation: without it the program
// cannot go on.
bool endWhenMdqMissing(const Error &e)
{
    if (e.number() != ErrMdqMissing)
        return false;
    ui::MsgBox(e.description(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
    ui::endProgram();
    return true;
}

void tellCardHeld(const QString &userName)
{
    ui::MsgBox(userName
                   + QStringLiteral(" kullanıcısında personeliniz açık durumda. Şu anda bu personel üzerinde değişiklik "
                                    "yapamazsınız."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

} // namespace

Database OpenDataDb(int kind, int kurumNo)
{
    Database db;
    Trap(QStringLiteral("Data açılışında..."), [&] {
        try {
            if (kind == dbPersonel && kurumDataState(kurumNo) != KurumDataState::Present) {
                DataKontrolEt(QString(), kurumOrActive(kurumNo));
                if (kurumDataState(kurumNo) != KurumDataState::Present) {
                    ui::MsgBox(QStringLiteral("Data yaratmada sorunla karşılaşıldı. Program sonlandırılacaktır.\r\n\r\n"
                                              "Lütfen sistem yöneticisi ile görüşünüz."),
                               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
                    ui::endProgram();
                    return;
                }
            }
            TakeOverJetDatabases(jetDatabasesOf({kind}, kurumNo));
            db = openDatabase(kind, kurumNo);
        } catch (const Error &e) {
            if (!endWhenMdqMissing(e))
                throw;
        }
    });
    return db;
}

void DataKontrolEt(const QString &flag, int kurumNo)
{
    Trap(QStringLiteral("DataKontrolEt"), [&] {
        const int n = kurumOrActive(kurumNo);
        if (n == 0)
            return;
        switch (kurumDataState(n)) {
        case KurumDataState::Present:
            return;
        case KurumDataState::NoFolder:
            if (flag.trimmed().isEmpty())
                ui::MsgBox(QString::number(n) + QStringLiteral(". numaralı kuruma ait PERSONEL datası oluşturulacaktır."),
                           ui::vbInformation | ui::vbOKOnly, kVuridavuru);
            break;
        case KurumDataState::NoFile:
            ui::MsgBox(kurumFolder(n) + QStringLiteral("/personel.mdb dosyanız bulunamadı. Yeni data oluşturulacaktır."),
                       ui::vbInformation | ui::vbOKOnly, kVuridavuru);
            break;
        }
        try {
            createKurumData(n);
        } catch (const Error &e) {
            if (!endWhenMdqMissing(e))
                throw;
        }
    });
}

void CompactDb(const QString &path)
{
    Trap(QStringLiteral("compact işlemi"), [&] {
        try {
            compactDatabase(path);
        } catch (const Error &e) {
            if (platform::db::isDamage(e.number())) {
                const QString backup = backupPathOf(path);
                ui::MsgBox(e.description() + QStringLiteral("\r\nProgram Compact işlemini yapmadı")
                               + (platform::fs::isFile(backup)
                                      ? QStringLiteral(", datanın son yedeği olduğu gibi korunuyor.\r\n\r\nYedek: ") + backup
                                      : QStringLiteral(".")),
                           ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
                return;
            }
            if (e.number() != ErrDatabaseInUse)
                throw;
            ui::MsgBox(QStringLiteral("Database başka bir bölümde kullanılıyor.\r\nProgram Compact işlemini şu an için "
                                      "yapamıyor.\r\n\r\nData: ")
                           + path,
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
        }
    });
}

bool CheckSharedDatabases()
{
    for (const int kind : {dbSabit, dbUser}) {
        try {
            checkDatabaseFile(kind);
        } catch (const Error &e) {
            // A file another copy holds busy is tested at its next start.
            if (!platform::db::isDamage(e.number()))
                continue;
            const QString backup = backupPathOf(dbPath(kind));
            ui::MsgBox(e.description() + QStringLiteral(" Program sonlandırılacaktır.\r\n\r\n")
                           + (platform::fs::isFile(backup) ? QStringLiteral("Son yedeği: ") + backup + QStringLiteral("\r\n")
                                                           : QString())
                           + QStringLiteral("Lütfen sistem yöneticisi ile görüşünüz."),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
            ui::endProgram();
            return false;
        }
    }
    return true;
}

void installBusyPointerForWaits()
{
    platform::db::setBusyWaitHook([](bool waiting) {
        // Only the user-interface thread has a pointer to show.
        const QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return;
        static bool shown = false; // so a pointer set by long work stays on
        if (waiting && !ui::isBusyCursor()) {
            ui::setBusyCursor(true);
            shown = true;
        } else if (!waiting && shown) {
            shown = false;
            ui::restoreDefaultCursor();
        }
    });
}

void addFieldToTbl(const QString &table, const QString &column, int size, int kind, bool required,
                   bool allowZeroLength)
{
    Database db;
    Trap(QStringLiteral("addFieldToTbl"), [&] {
        db = OpenDataDb(dbPersonel, 0);
        if (db.isOpen())
            addColumnIfMissing(db, table, column, size, kind, required, allowZeroLength);
    });
    CloseDatabase(db);
}

void HakkontroL(const QString &code)
{
    UserValues &u = user();
    u.YazmaHakki = false;
    u.OkumaHakki = false;
    Trap(QStringLiteral("HakkontroL"), [&] {
        const Rights r = readRights(u.KullaniciId, code);
        u.YazmaHakki = r.yazma;
        u.OkumaHakki = r.okuma;
    });
}

bool CheckYazmaHakki()
{
    if (user().YazmaHakki)
        return true;
    ui::MsgBox(QStringLiteral("Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile görüşünüz."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
    return false;
}

void AktifKurumBilgileriOku()
{
    Trap(QStringLiteral("AktifKurumBilgileriOku"), [] { readFirmValues(); });
}

void personelSayisi()
{
    firmValues().KayitliPersonelSayisi = 0;
    if (data().AktifKurumNo == 0)
        return;
    platform::widgets::BusyCursor busy;
    Trap(QStringLiteral("personelSayisi"), [] { firmValues().KayitliPersonelSayisi = countPersonel(); });
}

QString ParametreAciklamasiOku(quint8 code, qint32 kind)
{
    if (code == 0)
        return QString();
    platform::widgets::BusyCursor busy;
    QString result;
    Trap(QStringLiteral("ParametreAciklamasiOku"), [&] { result = codeDescription(code, kind); });
    return result;
}

bool KullaniciKontrol(qint32 perId)
{
    std::optional<QString> holder;
    Trap(QStringLiteral("KullaniciKontrol"), [&] { holder = cardHolder(perId); });
    if (holder)
        tellCardHeld(*holder);
    return holder.has_value();
}

void KullaniciKaydet(qint32 perId)
{
    Trap(QStringLiteral("KullaniciKaydet"), [&] { registerCard(perId); });
}

bool KullaniciKontrolKaydet(qint32 perId)
{
    std::optional<QString> holder;
    Trap(QStringLiteral("KullaniciKontrol"), [&] { holder = checkAndRegisterCard(perId); });
    // Told after the lock is released, never while a message is open.
    if (holder)
        tellCardHeld(*holder);
    return holder.has_value();
}

void ExitProgram(const QString &mode)
{
    const bool releaseOnly = mode.trimmed() == QLatin1String("E");
    ui::setBusyCursor(true);
    if (releaseOnly) {
        Trap(QStringLiteral("ExitProgram"), [] { releaseCard(); });
        ui::restoreDefaultCursor();
        return;
    }
    if (!TrapSilently([] { releaseCard(); })) {
        ui::endProgram();
        return;
    }
    ui::restoreDefaultCursor();
    CompactDb(platform::fs::join(appDirPath(), QStringLiteral("Data/") + QString::number(data().AktifKurumNo)
                                                   + QStringLiteral("/personel.mdb")));
    CompactDb(platform::fs::join(appDirPath(), QStringLiteral("user.mdb")));
    ui::endProgram();
}

} // namespace core

/*
 * Stands between the screens and the database layer: opening data files, checking and compacting
 * them, reading rights and firm values, and locking personnel cards. Expected platform::Error
 * cases (damage, a missing template, a database in use) become messages or a program end. Other
 * errors go through Trap to the error box under a section name. Damage found by a check is
 * remembered as path, size and modification time in two statics; IlDataBozuk and
 * AktifKurumDataBozuk count the file as damaged only while these still match. A hook installed
 * once shows a busy pointer and a wait note while a statement waits for a held file.
 */
#include "core/ui/data_access.h"

#include "core/model/firm_values.h"
#include "core/model/kurum_reddi.h"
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
#include "platform/ui/units.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QDateTime>
#include <QFileInfo>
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
    // Any other error is left for the caller to rethrow. A missing template ends the program after
    // its message.
    if (e.number() != ErrMdqMissing)
        return false;
    ui::MsgBox(e.description(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
    ui::endProgram();
    return true;
}

// "<file> bozuk ..." with the file's last copy, for a damaged database.
QString damageMessage(const Error &e, const QString &path, const QString &then)
{
    // The backup line is added only when the last copy exists as a file.
    const QString backup = backupPathOf(path);
    return e.description() + then + QStringLiteral("\r\n\r\n")
        + (platform::fs::isFile(backup) ? QStringLiteral("Son yedeği: ") + backup + QStringLiteral("\r\n") : QString())
        + QStringLiteral("Lütfen sistem yöneticisi ile görüşünüz.");
}

// The damaged institution database that has been named: its path, size and
// time of change, so that it counts only while the file is unchanged.
struct NamedDamage {
    QString path;
    qint64 size = -1;
    QDateTime modified;
};

NamedDamage &namedDamage()
{
    static NamedDamage named;
    return named;
}

NamedDamage damageOf(const QString &path)
{
    const QFileInfo info(path);
    return {path, info.size(), info.lastModified()};
}

// IL.mdb when the start named it damaged.
NamedDamage &namedIlDamage()
{
    static NamedDamage named;
    return named;
}

// True while the file at `path` is the one that was named, unchanged.
bool stillNamed(const NamedDamage &named, const QString &path)
{
    // Nothing named yet means the file is not counted as damaged.
    if (named.path.isEmpty())
        return false;
    const NamedDamage now = damageOf(path);
    // Any change of size or modification time stops the file counting as damaged, with no new
    // check needed.
    return path == named.path && now.size == named.size && now.modified == named.modified;
}

// A missing database whose compaction copy exists: true when the user chose
// the copy and it is now in place; false for a new, empty file, with the
// copy kept aside where the next compaction does not write over it.
bool yedekYerineKonulsun(const QString &path, const QString &backup)
{
    const QString kept = keptBackupPath(path);
    const int answer = ui::MsgBox(path + QStringLiteral(" dosyanız bulunamadı.\r\nDatanın son yedeği duruyor: ") + backup
                                      + QStringLiteral("\r\n\r\nYedek yerine konulsun mu?\r\n\r\nEvet: yedek yerine "
                                                       "konulur.\r\nHayır: yeni, boş data oluşturulacaktır; yedek ")
                                      + kept + QStringLiteral(" adıyla saklanır."),
                                  ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1, QStringLiteral("DİKKAT"));
    // Any answer but Yes keeps the copy aside and returns false, and the caller then makes a new
    // file.
    if (answer != ui::vbYes) {
        keepBackupAside(path, kept);
        return false;
    }
    putBackupInPlace(path);
    return true;
}

// The note shown while a statement waits for a file another copy holds.
QPointer<QLabel> &waitNote()
{
    static QPointer<QLabel> note;
    return note;
}

void showWaitNote(const QString &file)
{
    // Only a widget application can show the note, and an empty file name shows nothing.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || file.isEmpty())
        return;
    QPointer<QLabel> &note = waitNote();
    // The note is made once and kept; later waits only change its text and position.
    if (!note) {
        note = new QLabel;
        note->setObjectName(QStringLiteral("lblBekleniyor"));
        note->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                             | Qt::WindowDoesNotAcceptFocus);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->setMargin(16);
        note->setFrameShape(QFrame::Box);
        note->setAutoFillBackground(true);
        platform::ui::setBackColor(note, 0x00C0FFFF);
    }
    note->setText(file + QStringLiteral(" başka bir kullanıcı tarafından kullanılıyor.\n"
                                        "Serbest kalması bekleniyor, lütfen bekleyiniz..."));
    note->adjustSize();
    // Centred on the display the note is on.
    if (const QScreen *screen = note->screen())
        note->move(screen->geometry().center() - note->rect().center());
    note->show();
    // The wait blocks this thread: the note is drawn now, with no input let in.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void hideWaitNote()
{
    if (waitNote())
        waitNote()->hide();
}

void tellCardHeld(const CardHolder &holder)
{
    // The time is left out when the holder row carries no valid time.
    const QString since = holder.since.isValid()
                              ? QStringLiteral(" (") + holder.since.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                    + QStringLiteral(" tarihinden beri)")
                              : QString();
    // Rows of earlier versions name the machine only.
    const QString who = holder.user.isEmpty()
                            ? holder.userName
                            : holder.userName + QStringLiteral(" bilgisayarındaki ") + holder.user;
    ui::MsgBox(who + QStringLiteral(" kullanıcısında personeliniz açık durumda") + since
                   + QStringLiteral(". Şu anda bu personel üzerinde değişiklik yapamazsınız."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

} // namespace

Database OpenDataDb(int kind, int kurumNo)
{
    // Stays unopened on every path that returns early, and on every error that is caught and
    // reported.
    Database db;
    Trap(QStringLiteral("Data açılışında..."), [&] {
        try {
            // A personnel file that is not present is made first; DataKontrolEt may ask about a
            // copy. If the file is still missing, the program ends and an unopened Database is
            // returned.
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
            // Named at start; the province lists stay empty without a word.
            if (kind == dbIl && IlDataBozuk())
                return;
            // For the shared files, a missing file with a compaction copy is asked about here; for
            // personnel files this happens in DataKontrolEt. Refusing the copy makes a new file
            // from the template.
            if (kind != dbPersonel) {
                const QString path = dbPath(kind);
                const QString backup = backupOfMissing(path);
                if (!backup.isEmpty() && !yedekYerineKonulsun(path, backup))
                    createFromTemplate(kind);
            }
            TakeOverJetDatabases(jetDatabasesOf({kind}, kurumNo));
            db = openDatabase(kind, kurumNo);
        } catch (const KurumReddi &) {
            throw; // in the opener's words
        } catch (const Error &e) {
            // A damaged institution file is named as the choice of the
            // institution names it: no program error.
            if (kind == dbPersonel && platform::db::isDamage(e.number())) {
                // The pointer is reset first, so the message is not shown under a busy cursor. The
                // Database returned stays unopened.
                ui::restoreDefaultCursor();
                ui::MsgBox(damageMessage(e, dbPath(kind, kurumNo), QString()), ui::vbCritical | ui::vbOKOnly,
                           QStringLiteral("DİKKAT"));
                return;
            }
            // Any error other than a missing template goes on to Trap, which reports it under
            // "Data açılışında...".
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
        // A number of 0 after kurumOrActive means there is no institution to check.
        if (n == 0)
            return;
        switch (kurumDataState(n)) {
        case KurumDataState::Present:
            return;
        case KurumDataState::NoFolder:
            // A non-blank flag only silences the notice; the data is made either way.
            if (flag.trimmed().isEmpty())
                ui::MsgBox(QString::number(n) + QStringLiteral(". numaralı kuruma ait PERSONEL datası oluşturulacaktır."),
                           ui::vbInformation | ui::vbOKOnly, kVuridavuru);
            break;
        case KurumDataState::NoFile: {
            const QString path = platform::fs::join(kurumFolder(n), QStringLiteral("personel.mdb"));
            const QString backup = backupOfMissing(path);
            if (backup.isEmpty())
                ui::MsgBox(path + QStringLiteral(" dosyanız bulunamadı. Yeni data oluşturulacaktır."),
                           ui::vbInformation | ui::vbOKOnly, kVuridavuru);
            else if (yedekYerineKonulsun(path, backup))
                return;
            // Reached when no copy exists or the copy was refused; a restored copy has already
            // returned.
            break;
        }
        }
        try {
            // Reached for NoFolder and for NoFile without a usable copy. A missing template ends
            // the program; other errors go to Trap.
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
            // On damage no compaction is done, and the message says whether the last backup is
            // kept unchanged.
            if (platform::db::isDamage(e.number())) {
                const QString backup = backupPathOf(path);
                ui::MsgBox(e.description() + QStringLiteral("\r\nProgram Compact işlemini yapmadı")
                               + (platform::fs::isFile(backup)
                                      ? QStringLiteral(", datanın son yedeği olduğu gibi korunuyor.\r\n\r\nYedek: ") + backup
                                      : QStringLiteral(".")),
                           ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
                return;
            }
            // Only a database in use is told as a plain message; every other error goes to Trap.
            if (e.number() != ErrDatabaseInUse)
                throw;
            ui::MsgBox(QStringLiteral("Database başka bir bölümde kullanılıyor.\r\nProgram Compact işlemini şu an için "
                                      "yapamıyor.\r\n\r\nData: ")
                           + path,
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
        }
    });
}

bool CheckSharedDatabases(const QList<JetNotTaken> &notTaken)
{
    // Reset first, so damage named by an earlier call does not carry over.
    namedIlDamage() = NamedDamage{};
    // The reason recorded for the file of that kind, or empty when it was taken over.
    const auto reasonOf = [&](int kind) {
        for (const JetNotTaken &n : notTaken)
            if (n.path == dbPath(kind))
                return n.reason;
        return QString();
    };
    // Without sabit.mdb or user.mdb the program cannot run: every file not
    // taken over is named in one box.
    if (!reasonOf(dbSabit).isEmpty() || !reasonOf(dbUser).isEmpty()) {
        // One of the two files the program needs was not taken over. Every reason present among
        // the three files goes into one box, and the program ends.
        QStringList reasons;
        for (const int kind : {dbSabit, dbUser, dbIl})
            if (const QString reason = reasonOf(kind); !reason.isEmpty())
                reasons << reason;
        ui::MsgBox(reasons.join(QStringLiteral("\r\n\r\n"))
                       + QStringLiteral("\r\n\r\nEski programın dosyaları aktarılmadan program çalışamaz; aktarma "
                                        "programın her açılışında yeniden sorulur. Program sonlandırılacaktır."),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        ui::endProgram();
        return false;
    }
    // Checked in the order sabit, user, province list. A damaged sabit or user file ends the
    // program before the later files are checked.
    for (const int kind : {dbSabit, dbUser, dbIl}) {
        // The province list not taken over: the program goes on without it.
        if (const QString reason = reasonOf(kind); kind == dbIl && !reason.isEmpty()) {
            ui::MsgBox(reason + QStringLiteral("\r\n\r\nPersonel kartında il ve ilçe listeleri boş kalacaktır."),
                       ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
            // Remembered so that IlDataBozuk keeps the province lists empty while this file is
            // unchanged.
            namedIlDamage() = damageOf(dbPath(kind));
            continue;
        }
        // A missing file whose copy exists is asked about before anyone uses it.
        if (!backupOfMissing(dbPath(kind)).isEmpty())
            OpenDataDb(kind).close();
        try {
            checkDatabaseFile(kind);
        } catch (const Error &e) {
            // A file another copy holds busy is tested at its next start.
            if (!platform::db::isDamage(e.number()))
                continue;
            // Without the province list the program goes on.
            if (kind == dbIl) {
                ui::MsgBox(damageMessage(e, dbPath(kind),
                                         QStringLiteral(" Personel kartında il ve ilçe listeleri boş kalacaktır.")),
                           ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
                namedIlDamage() = damageOf(dbPath(kind));
                continue;
            }
            ui::MsgBox(damageMessage(e, dbPath(kind), QStringLiteral(" Program sonlandırılacaktır.")),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
            ui::endProgram();
            return false;
        }
    }
    return true;
}

bool IlDataBozuk() { return stillNamed(namedIlDamage(), dbPath(dbIl)); }

bool KurumDataKontrol()
{
    // Reset, so damage named for an earlier active institution is forgotten.
    namedDamage() = NamedDamage{};
    const QString path = dbPath(dbPersonel);
    try {
        checkDatabaseFile(dbPersonel);
        return true;
    } catch (const Error &e) {
        // A file another copy holds busy is tested by its next use.
        if (!platform::db::isDamage(e.number()))
            return true;
        // The path, size and time are kept, so AktifKurumDataBozuk answers true until the file
        // changes.
        ui::MsgBox(damageMessage(e, path, QString()), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        namedDamage() = damageOf(path);
        return false;
    }
}

// An institution number of 0 is never counted as damaged.
bool AktifKurumDataBozuk() { return data().AktifKurumNo != 0 && stillNamed(namedDamage(), dbPath(dbPersonel)); }

void installBusyPointerForWaits()
{
    // The hook gets true when a wait for a held file starts and false when it ends; the note
    // follows the same flag.
    platform::db::setBusyWaitHook([](bool waiting) {
        // Only the user-interface thread has a pointer to show.
        const QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return;
        // Example: if long work already set a busy pointer, a wait leaves shown false. The end of
        // the wait then does not restore the default pointer under that work.
        static bool shown = false; // so a pointer set by long work stays on
        if (waiting && !ui::isBusyCursor()) {
            ui::setBusyCursor(true);
            shown = true;
        } else if (!waiting && shown) {
            shown = false;
            ui::restoreDefaultCursor();
        }
        if (waiting)
            showWaitNote(platform::db::busyWaitFile());
        else
            hideWaitNote();
    });
}

void HakkontroL(const QString &code)
{
    UserValues &u = user();
    // Both rights are cleared first, so a failed read leaves the user with neither.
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
    Trap(QStringLiteral("AktifKurumBilgileriOku"), [] {
        try {
            readFirmValues();
        } catch (const Error &e) {
            // A damaged file is named where the screen opens it (OpenDataDb),
            // once for the screen.
            if (!platform::db::isDamage(e.number()))
                throw;
        }
    });
}

void personelSayisi()
{
    firmValues().KayitliPersonelSayisi = 0;
    // The count stays 0 with no active institution, or while its file is named damaged, so a
    // damaged file is not read.
    if (data().AktifKurumNo == 0 || AktifKurumDataBozuk())
        return;
    platform::widgets::BusyCursor busy;
    Trap(QStringLiteral("personelSayisi"), [] { firmValues().KayitliPersonelSayisi = countPersonel(); });
}

QString ParametreAciklamasiOku(quint8 code, qint32 kind)
{
    // Code 0 has no description, and nothing is read for it.
    if (code == 0)
        return QString();
    platform::widgets::BusyCursor busy;
    QString result;
    Trap(QStringLiteral("ParametreAciklamasiOku"), [&] { result = codeDescription(code, kind); });
    return result;
}

bool KullaniciKontrol(qint32 perId)
{
    std::optional<CardHolder> holder;
    // A lock that cannot be read counts as held.
    if (!Trap(QStringLiteral("KullaniciKontrol"), [&] { holder = cardHolder(perId); }))
        return true;
    // A held card is told to the user; the result is true exactly when a holder was found.
    if (holder)
        tellCardHeld(*holder);
    return holder.has_value();
}

void KullaniciKaydet(qint32 perId)
{
    Trap(QStringLiteral("KullaniciKaydet"), [&] { registerCard(perId); });
}

KartKilidi KullaniciKontrolKaydet(qint32 perId)
{
    std::optional<CardHolder> holder;
    // A failed read gives Okunamadi after Trap has reported it, and no holder is told.
    if (!Trap(QStringLiteral("KullaniciKontrol"), [&] { holder = checkAndRegisterCard(perId); }))
        return KartKilidi::Okunamadi;
    // Told after the lock is released, never while a message is open.
    if (!holder)
        return KartKilidi::Alindi;
    tellCardHeld(*holder);
    return KartKilidi::Tutuluyor;
}

void KartKilidiOkunamadiUyarisi()
{
    ui::MsgBox(QStringLiteral("Personel kilidi okunamadı: ") + dbPath(dbUser)
                   + QStringLiteral("\r\nŞu anda bu personel üzerinde değişiklik yapamazsınız."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

void ExitProgram(const QString &mode)
{
    // Only mode "E" (after trimming) releases the card and returns, and the program keeps running.
    const bool releaseOnly = mode.trimmed() == QLatin1String("E");
    ui::setBusyCursor(true);
    if (releaseOnly) {
        Trap(QStringLiteral("ExitProgram"), [] { releaseCard(); });
        ui::restoreDefaultCursor();
        return;
    }
    // If the card cannot be released, the program ends at once without compaction, and
    // TrapSilently shows nothing.
    if (!TrapSilently([] { releaseCard(); })) {
        ui::endProgram();
        return;
    }
    ui::restoreDefaultCursor();
    // Compacts the active institution's personnel file, then user.mdb, under the program folder.
    // Each failure is told on its own, and the program still ends.
    CompactDb(platform::fs::join(appDirPath(), QStringLiteral("Data/") + QString::number(data().AktifKurumNo)
                                                   + QStringLiteral("/personel.mdb")));
    CompactDb(platform::fs::join(appDirPath(), QStringLiteral("user.mdb")));
    ui::endProgram();
}

void KartKilitleriniBirak()
{
    // Uses the same section name as ExitProgram, so its failures are reported under "ExitProgram".
    Trap(QStringLiteral("ExitProgram"), [] { releaseCardLeftByThisMachine(); });
}

} // namespace core

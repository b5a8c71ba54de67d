/*
 * Builds the program's error report and turns a caught exception into either that report or a
 * plain warning. ReportCurrentError rethrows the exception being handled to learn its kind. A
 * database refusal, a file held by another copy or a full disk gets a "DİKKAT" box and returns.
 * Anything else becomes a number and a description for ShowErrorBox, whose two overloads both
 * reach showErrorBox and differ only in the go-on flag. The default cursor is restored before
 * every box, so a busy pointer never stays over it.
 */
#include "core/ui/error_box.h"

#include "core/model/kurum_reddi.h"

#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"

#include <QCoreApplication>
#include <new>

namespace core {

namespace ui = platform::ui;

QString errorBoxText(int number, const QString &description, const QString &section)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("PROGRAMDA BİR HATA OLUŞTU !!!") + crlf
        + crlf
        + QStringLiteral(" Program Adı    : ") + QCoreApplication::applicationName() + crlf
        + QStringLiteral(" Bölüm Adı      : ") + section + crlf
        + QStringLiteral(" Hata Kodu      : ") + QString::number(number) + crlf
        + QStringLiteral(" Hata Açıklaması: ") + crlf
        + description + crlf;
}

static void showErrorBox(int number, const QString &description, const QString &section, bool hasGoOn)
{
    ui::restoreDefaultCursor();
    // The box offers OK and Cancel with OK as default. Cancel always calls endProgram(0), and so
    // does OK when hasGoOn is false.
    const int answer = ui::MsgBox(errorBoxText(number, description, section),
                                  ui::vbOKCancel | ui::vbCritical | ui::vbDefaultButton1,
                                  QStringLiteral("GENEL HATA"));
    if (answer == ui::vbCancel || !hasGoOn)
        ui::endProgram(0);
}

void ShowErrorBox(int number, const QString &description, const QString &section)
{
    showErrorBox(number, description, section, false);
}

void ShowErrorBox(int number, const QString &description, const QString &section, bool)
{
    showErrorBox(number, description, section, true);
}

bool IsCompiled() { return true; }

QString busyFileText(const QString &path)
{
    return path
        + QStringLiteral(" dosyası üzerinde programın başka bir kopyası (başka bir kullanıcı ya da bilgisayar) uzun "
                         "süren bir işlem yapıyor.\r\nBu işlem kaydedilmedi.\r\n\r\nDiğer kopyanın işi "
                         "bittiğinde tekrar deneyiniz.");
}

void ReportCurrentError(const QString &section, bool goOn)
{
    // These defaults stay for a std::exception or an unknown throw, which carry no number of their
    // own, so those are reported under the invalid-call code.
    int number = platform::ErrInvalidCall;
    QString description;
    try {
        // Rethrowing only works inside a catch block. Called with no exception in flight, the
        // language calls std::terminate.
        throw;
    } catch (const VeritabaniReddi &e) {
        // The opener's refusal of a database file: no program error.
        ui::restoreDefaultCursor();
        ui::MsgBox(e.description(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("DİKKAT"));
        return;
    } catch (const platform::Error &e) {
        // A non-empty path from lockedFile means another copy held that file past the wait. This
        // case is tested before the disk-full case.
        if (const QString busy = platform::db::lockedFile(e); !busy.isEmpty()) {
            ui::restoreDefaultCursor();
            ui::MsgBox(busyFileText(busy), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("DİKKAT"));
            return;
        }
        if (e.number() == platform::ErrDiskFull) {
            ui::restoreDefaultCursor();
            ui::MsgBox(e.description(), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("DİKKAT"));
            return;
        }
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc &) {
        number = platform::ErrOutOfMemory;
        description = QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("Invalid procedure call or argument");
    }
    // goOn picks the overload that lets OK continue; false makes any answer end the program.
    if (goOn)
        ShowErrorBox(number, description, section, true);
    else
        ShowErrorBox(number, description, section);
}

} // namespace core

/*
 * Opens files and web addresses through the desktop's opener, with a fallback where there is none.
 * ShellOpen sorts the text into an address or a file to look up and hands the resulting URL to
 * QDesktopServices. Only when that fails does it show an html, htm or txt page in frm_Sayfa, or
 * give a message naming the file or address. Any exception along the way goes to the error box
 * under "www".
 */
#include "core/ui/shell.h"

#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace core {

namespace fs = platform::fs;
namespace ui = platform::ui;

namespace {

bool isPage(const QString &path)
{
    // The suffix is taken after the last dot and compared lower-cased, so "NOTES.HTM" counts as a
    // page.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("txt");
}

QString noOpenerText(const QUrl &url)
{
    // Files are named by their local path, addresses in their display form.
    if (url.isLocalFile())
        return QStringLiteral("Bu bilgisayarda dosyayı açacak bir program bulunamadı.\r\n\r\nDosya: ")
            + url.toLocalFile();
    return QStringLiteral("Bu bilgisayarda adresi açacak bir internet tarayıcısı bulunamadı.\r\n\r\nAdres: ")
        + url.toDisplayString();
}

} // namespace

frm_Sayfa::frm_Sayfa(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Sayfa"));
    txtSayfa = new QTextBrowser(this);
    txtSayfa->setObjectName(QStringLiteral("txtSayfa"));
    // Links in the page open outside the window, in the desktop's browser.
    txtSayfa->setOpenExternalLinks(true);
    // The path is made absolute against the working directory before it becomes a file URL.
    txtSayfa->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    BtnExit = new QPushButton(QStringLiteral("Kapat"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtSayfa, 1);
    layout->addLayout(buttons);
    // The title is read after the page has loaded, so the page's own title wins; a txt page has
    // none and the window shows its file name instead.
    const QString title = txtSayfa->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() ? QFileInfo(path).fileName() : title);
    resize(820, 600);
    core::connectAction(BtnExit, &QPushButton::clicked, this, &QDialog::accept);
    BtnExit->setFocus();
}

void ShellOpen(const QString &fileOrAddress)
{
    try {
        QUrl url;
        QString page;
        const QString target = fileOrAddress.trimmed();
        if (target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
            || target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            url = QUrl::fromUserInput(target);
        } else {
            // Any other text is looked up as a file; an empty answer means none was found, and the
            // function returns without a message.
            const QString existing = fs::findExisting(target);
            if (existing.isEmpty())
                return; // nothing to open, nothing to report
            url = QUrl::fromLocalFile(QFileInfo(existing).absoluteFilePath());
            // Only pages keep their path, because only they have the window fallback.
            if (isPage(existing))
                page = existing;
        }
        if (QDesktopServices::openUrl(url))
            return;
        // No desktop opener: a page is shown in a window of the program,
        // anything else is named with where it is.
        if (!page.isEmpty()) {
            // The modal window lives on the stack and closes through Kapat.
            frm_Sayfa window(page);
            ui::runModal(&window);
            return;
        }
        ui::MsgBox(noOpenerText(url), ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
    } catch (...) {
        ReportCurrentError(QStringLiteral("www"), true);
    }
}

} // namespace core

// Makes one browser and prints what it shows instead of a page when the
// engine is not loaded, and whether any engine module is mapped in.
#include "platform/web/browser.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::web::WebBrowser browser;
    const auto *missing = browser.findChild<QLabel *>(QStringLiteral("webEngineMissing"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool mapped = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("personel_webengine");
    std::printf("%s\n%s\n", mapped ? "mapped" : "not mapped", missing ? qPrintable(missing->text()) : "");
    return 0;
}

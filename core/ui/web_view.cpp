/*
 * Registers through setPageView a PageView whose make creates a web browser control and whose show
 * loads HTML into that control with a base URL.
 */
#include "core/ui/web_view.h"

#include "core/ui/page_view.h"
#include "platform/web/browser.h"

#include <QUrl>

namespace core {

void installWebPageView()
{
    PageView view;
    view.make = [](QWidget *parent) -> QWidget * { return new platform::web::WebBrowser(parent); };
    view.show = [](QWidget *browser, const QString &html, const QUrl &url) {
        static_cast<platform::web::WebBrowser *>(browser)->setHtml(html, url);
    };
    setPageView(view);
}

} // namespace core

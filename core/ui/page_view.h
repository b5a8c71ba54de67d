#pragma once
// The view that shows a web page in a screen's panel (the main window's
// news). Qt WebEngine supplies it (installWebPageView, core_web), so that a
// program or test without web pages does not load the web engine; until it
// is installed no page is shown.
class QString;
class QUrl;
class QWidget;

namespace core {

struct PageView {
    QWidget *(*make)(QWidget *parent) = nullptr;
    void (*show)(QWidget *view, const QString &html, const QUrl &url) = nullptr;

    bool installed() const { return make && show; }
};

void setPageView(const PageView &view);
const PageView &pageView();

} // namespace core

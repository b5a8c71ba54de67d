#pragma once
// Filling the loaded page of a web browser control as a user would.
#include <QString>
#include <QtGlobal>

namespace platform::web {
class WebBrowser;
}

namespace core {

// Finds an element of the loaded page by the key and acts on it:
//   0 link (A) whose tab index, as decimal text, is the key: click
//   1, 2 INPUT whose ID, name or value is the key: set its value
//   3 INPUT whose ID, name or value is the key: click (value unused)
//   4 INPUT whose ID or name is the key: tick when value is "1", else clear
//   5 every SELECT whose ID or name is the key: choose its first option
//     whose text or value is the value
//   6 TEXTAREA whose ID or name is the key: set its value
//   7 FORM whose ID or name is the key: submit
// Keys compare exactly, letter case included; elements are taken in document
// order and, except for 5, only the first match is used. No match, or any
// other action, does nothing. Failures of the browser (no page loaded, no
// answer in time, the browser closed) are thrown to the caller.
void FillWebElement(const QString &key, const QString &value, platform::web::WebBrowser &browser, qint32 action);

// The picture address (src) of the element named or identified by `name`;
// empty when there is none, when several carry the name, or on any failure
// but platform::web::BrowserClosed, which tells that the caller's screen is gone.
QString GetWebElementSrc(platform::web::WebBrowser &browser, const QString &name);

} // namespace core

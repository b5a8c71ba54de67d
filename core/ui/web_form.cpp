#include "core/ui/web_form.h"

#include "platform/web/browser.h"

#include <array>

namespace core {

namespace {

using platform::web::Element;

// Which elements an action searches and which of their members the key is
// compared with.
struct Rule {
    const char *tag;
    bool byTabIndex;
    bool byIdOrName;
    bool byValue;
};

constexpr std::array<Rule, 8> kRules{{
    {"A", true, false, false},         // 0 click a link
    {"INPUT", false, true, true},      // 1 set a value
    {"INPUT", false, true, true},      // 2 set a value
    {"INPUT", false, true, true},      // 3 click
    {"INPUT", false, true, false},     // 4 tick or clear
    {"SELECT", false, true, false},    // 5 choose an option, every list
    {"TEXTAREA", false, true, false},  // 6 set a value
    {"FORM", false, true, false},      // 7 submit
}};

bool matches(const Rule &rule, const Element &e, const QString &key)
{
    return (rule.byTabIndex && QString::number(e.TabIndex()) == key)
        || (rule.byIdOrName && (e.ID() == key || e.Name() == key))
        || (rule.byValue && e.Value() == key);
}

void chooseOption(const Element &list, const QString &value)
{
    const auto &options = list.Options();
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].Text == value || options[i].Value == value) {
            list.setSelected(i);
            return;
        }
    }
}

} // namespace

void FillWebElement(const QString &key, const QString &value, platform::web::WebBrowser &browser, qint32 action)
{
    if (action < 0 || action >= qint32(kRules.size()))
        return;
    const Rule &rule = kRules[action];
    for (const Element &e : browser.tags(QLatin1String(rule.tag))) {
        if (!matches(rule, e, key))
            continue;
        switch (action) {
        case 0:
        case 3:
            e.Click();
            return;
        case 1:
        case 2:
        case 6:
            e.setValue(value);
            return;
        case 4:
            e.setChecked(value == u"1");
            return;
        case 5:
            chooseOption(e, value);
            break; // every list of that name
        case 7:
            e.submit();
            return;
        }
    }
}

QString GetWebElementSrc(platform::web::WebBrowser &browser, const QString &name)
{
    try {
        const auto e = browser.item(name);
        if (e && (e->Name() == name || e->ID() == name))
            return e->src();
    } catch (const platform::web::BrowserClosed &) {
        throw; // the caller's screen is gone: it must not go on
    } catch (...) {
    }
    return QString();
}

} // namespace core

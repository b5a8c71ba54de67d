/*
 * Keeps the single page view in a function-local static, which stays empty until setPageView
 * replaces it.
 */
#include "core/ui/page_view.h"

namespace core {

namespace {
PageView &current()
{
    static PageView view;
    return view;
}
} // namespace

void setPageView(const PageView &view)
{
    current() = view;
}

const PageView &pageView()
{
    return current();
}

} // namespace core

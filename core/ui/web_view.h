#pragma once

namespace core {

// Makes the web browser control the view of web pages in panels (pageView).
void installWebPageView();

} // namespace core

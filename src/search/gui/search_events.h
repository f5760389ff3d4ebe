#pragma once

namespace orvanix {

struct SearchPages;
class WindowPort;

// Binds the search pages' events to their handlers: start and stop, the sort
// headers, the picture preview, the list menus, the keyword history and F5.
// Makes the pages' search control.
void attachSearchPages(SearchPages& pages, WindowPort& window);

}  // namespace orvanix

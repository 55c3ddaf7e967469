// The X11 declarations come with the framework's window system only when
// asked for, before its header is first read.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "NaturalSizeHint.h"

namespace NaturalSizeHint
{
void Set(juce::ComponentPeer& peer, juce::Rectangle<int> size)
{
#if JUCE_LINUX || JUCE_BSD
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windows != nullptr ? windows->getDisplay() : nullptr;
    const auto window = reinterpret_cast<::Window>(peer.getNativeHandle());
    if (display == nullptr || window == 0)
        return;
    const auto scale = peer.getPlatformScaleFactor();
    const auto physical = (size.toDouble() * scale).getSmallestIntegerContainer();
    const auto bounds = (peer.getBounds().toDouble() * scale).getSmallestIntegerContainer();
    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XSizeHints* hints = x11->xAllocSizeHints();
    if (hints == nullptr)
        return;
    // Setting the hints replaces them all: the position and size the
    // framework gives its windows stay, with the base size added.
    hints->flags = USPosition | USSize | PBaseSize;
    hints->x = bounds.getX();
    hints->y = bounds.getY();
    hints->width = bounds.getWidth();
    hints->height = bounds.getHeight();
    hints->base_width = physical.getWidth();
    hints->base_height = physical.getHeight();
    x11->xSetWMNormalHints(display, window, hints);
    x11->xFree(hints);
    // The host reads the hints on its own connection, soon after it was
    // asked for the new size.
    x11->xFlush(display);
#else
    juce::ignoreUnused(peer, size);
#endif
}
} // namespace NaturalSizeHint

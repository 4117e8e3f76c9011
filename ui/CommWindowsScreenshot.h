#pragma once

// The communication windows in the screenshots: a short session rendered through the engine's
// display, as the engine hands it over, and copied into the main window's windows.
namespace CommWindowsScreenshot {

void renderSample();

} // namespace CommWindowsScreenshot

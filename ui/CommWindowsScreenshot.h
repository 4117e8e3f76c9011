#pragma once

// The communication windows in the screenshots: until the main window holds them, a sample of
// them (a short session rendered as the engine hands it over) is drawn after the main window.
namespace CommWindowsScreenshot {

void registerSample();

} // namespace CommWindowsScreenshot

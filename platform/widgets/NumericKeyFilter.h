#pragma once

class QKeyEvent;

// The key filter of number boxes (Common_Function::numericKeyPressFilter) on a typed key: false
// when it drops the key, after a beep. Keys that type nothing pass.
bool numericKeyAccepted(const QKeyEvent &event);

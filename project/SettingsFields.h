#pragma once

#include "project/settings/ProgramSettings.h"

#include <QString>

// Reading and writing one field of a settings section, as every section routine does: a
// value that does not convert leaves the field as it was.
namespace ProgramSettings::fields {

template <typename T> void readInteger(const QString &section, const QString &key, T &field, T defaultValue)
{
    const QString text = getSettingValue(section, key, QString::number(defaultValue));
    if (const std::optional<T> value = settingInteger<T>(text))
        field = *value;
}

inline void readBool(const QString &section, const QString &key, bool &field, bool defaultValue)
{
    field = getBoolSetting(section, key, defaultValue);
}

template <typename T> void writeInteger(const QString &section, const QString &key, T value)
{
    saveSettingValue(section, key, QString::number(value));
}

} // namespace ProgramSettings::fields

/*
 * Thin wrappers over CFPreferencesMBS app values. Each setter stores the value, then synchronizes
 * the domain and returns that result. Each getter copies the value and keeps it only when its type
 * matches.
 */
#include "library/AppPreferences.h"

#include "platform/CFPreferencesMBS.h"

#include <QVariantList>

namespace AppPreferences {

bool setString(const QString& applicationID, const QString& key, const QString& value, QString* error)
{
    CFPreferencesMBS::SetAppValue(key, value, applicationID);
    return CFPreferencesMBS::AppSynchronize(applicationID, error);
}

QString getString(const QString& applicationID, const QString& key)
{
    const QVariant value = CFPreferencesMBS::CopyAppValue(key, applicationID);
    // A stored number or any other type reads as empty.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool setArray(const QString& applicationID, const QString& key, const QStringList& values, QString* error)
{
    QVariantList array;
    // Each string goes in as its own QVariant, so the domain receives an array of strings.
    for (const QString& value : values)
        array.append(value);
    CFPreferencesMBS::SetAppValue(key, array, applicationID);
    return CFPreferencesMBS::AppSynchronize(applicationID, error);
}

void getArray(const QString& applicationID, const QString& key, QStringList& values)
{
    const QVariant value = CFPreferencesMBS::CopyAppValue(key, applicationID);
    if (value.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList items = value.toList();
    // Resizing first keeps element i matched to item i. Example: three stored items with item 1 a
    // number give three elements, and element 1 keeps its previous text, or "" if values was
    // shorter.
    values.resize(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].typeId() == QMetaType::QString)
            values[i] = items[i].toString();
    }
}

}

// The accounts salvaged from a damaged record of accounts the program keeps: each is
// a whole account, and a record written of them salvages to them again.
#include "FuzzInput.h"
#include "library/KeptRecord.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList accounts = KeptRecord::salvage(fuzzBytes(data, size));
    for (const QString& account : accounts)
        require(!account.isEmpty() && accounts.count(account) == 1);
    const QByteArray written = QJsonDocument(QJsonArray::fromStringList(accounts)).toJson(QJsonDocument::Compact);
    require(KeptRecord::salvage(written) == accounts);
    return 0;
}

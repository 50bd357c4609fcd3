#pragma once

#include <QString>

// The maker's addresses that the About sheet and the version check open.
namespace SiteAddresses {
inline const QString homePage = QStringLiteral("https://www.shelvana.org/");
inline const QString supportMail = QStringLiteral("mailto:support@shelvana.org");
inline const QString donationPage = QStringLiteral("https://www.shelvana.org/donate");
inline const QString universalPage = QStringLiteral("https://www.shelvana.org/universal");
}

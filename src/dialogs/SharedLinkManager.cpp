// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SharedLinkManager.h"

#include "dialogs/IMHostInfo.h"
#include "platform/DesktopServices.h"

// Turns parameterless slots into opened web links: each fetches its address from IMHostInfo when
// triggered and passes it to openURL(), the single way out to the desktop services. The instance
// is created once and not deleted, so connections to it stay valid until the program ends.
SharedLinkManager& SharedLinkManager::sharedLinkManager()
{
    static SharedLinkManager* manager = new SharedLinkManager;
    return *manager;
}

void SharedLinkManager::openURL(const QString& link)
{
    platform::DesktopServices::current().openLink(link);
}

void SharedLinkManager::openSupportURL()
{
    openURL(IMHostInfo::supportURL());
}
void SharedLinkManager::openCustomerServiceURL()
{
    openURL(IMHostInfo::customerServiceURL());
}
void SharedLinkManager::openHomePageURL()
{
    openURL(IMHostInfo::homePageURL());
}
void SharedLinkManager::openHelpOnlineURL()
{
    openURL(IMHostInfo::helpOnlineURL());
}
void SharedLinkManager::openProductPageURL()
{
    openURL(IMHostInfo::productPageURL());
}
void SharedLinkManager::openSurveyURL()
{
    openURL(IMHostInfo::surveyURL());
}

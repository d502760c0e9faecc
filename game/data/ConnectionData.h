#pragma once

#include <string>

#include "engine/reflect/DataObject.h"
#include "game/data/DataTypes.h"

namespace Zelk::Data {

// Where the designer's spreadsheet download reaches its web service. Designer settings, not app data:
// the game never reads them. The password is a secret: nothing logs or shows it, and the shipped data
// carries it empty.
class ConnectionData : public engine::DataObject {
public:
    const std::string& WebServiceUrl() const { return webServiceUrl; }
    void SetWebServiceUrl(std::string url) { webServiceUrl = std::move(url); }
    // For the download tool only; never pass it to the log.
    const std::string& ServicePassword() const { return servicePassword; }
    void SetServicePassword(std::string password) { servicePassword = std::move(password); }

private:
    friend void ::RegisterDataTypes(engine::TypeRegistry& registry);

    std::string webServiceUrl;    // address of the deployed web app
    std::string servicePassword;  // the password written into the web app's script
};

}  // namespace Zelk::Data

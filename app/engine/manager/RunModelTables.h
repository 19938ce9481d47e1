#pragma once

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "metrova/CalibratorTypes.h"

namespace lumivane::productdata {
class ProductData;
}

namespace lumivane::manager {

// The per-model tables of run control and instrument selection, from the
// product data:
// - "calibrationStatePictureModeModels": {"models": [names]}: the monitors that
//   show their states before and after a calibration as picture modes;
// - "backLightPanelTypes": {"i1DisplayPro": rows, "makersCalibrator": rows},
//   rows {"model": name, "panelType": 0..255}: the panel type the instrument is
//   told for that model in place of the monitor's own.
class RunModelTables {
public:
    static constexpr char16_t kPictureModeSection[] = u"calibrationStatePictureModeModels";
    static constexpr char16_t kPanelTypeSection[] = u"backLightPanelTypes";

    struct Loaded;
    static Loaded fromProductData(const productdata::ProductData& data);

    RunModelTables() = default;
    RunModelTables(std::set<std::string> pictureModeModels,
                   std::map<eCalibratorType, std::map<std::string, int>> panelTypes)
        : m_pictureModeModels(std::move(pictureModeModels)), m_panelTypes(std::move(panelTypes)) {}

    bool showsCalibrationStatesAsPictureModes(const std::string& model) const {
        return m_pictureModeModels.count(model) != 0;
    }
    std::optional<int> panelTypeFor(eCalibratorType type, const std::string& model) const;
    std::size_t pictureModeModelCount() const { return m_pictureModeModels.size(); }
    std::size_t panelTypeModelCount(eCalibratorType type) const;

private:
    std::set<std::string> m_pictureModeModels;
    std::map<eCalibratorType, std::map<std::string, int>> m_panelTypes;
};

struct RunModelTables::Loaded {
    std::optional<RunModelTables> tables;
    QString error;
};

}  // namespace lumivane::manager

#pragma once

#include <string>
#include <vector>

#include "frame/sheets/CSVData.h"

// Base of configuration assets filled from sheet rows. `descriptions` names the columns the asset reads.
class CSVDataAsset {
public:
    virtual ~CSVDataAsset() = default;

    virtual void ParseData(const std::vector<CSVData>& rows) = 0;

    std::vector<std::string> descriptions;
};

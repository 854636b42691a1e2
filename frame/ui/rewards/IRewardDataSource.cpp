#include "frame/ui/rewards/IRewardDataSource.h"

namespace {

IRewardDataSource* g_source = nullptr;

}  // namespace

IRewardDataSource* IRewardDataSource::Instance() {
    return g_source;
}

void IRewardDataSource::SetInstance(IRewardDataSource* source) {
    g_source = source;
}

CurrencyDetails IRewardDataSource::CurrencyDetailsOf(const std::string& currencyId) {
    if (g_source != nullptr) return g_source->GetCurrencyDetails(currencyId);
    // Without an inventory every id reads as a plain currency, as the inventory answers for unknown ids.
    CurrencyDetails details;
    details.itemId = currencyId;
    details.displayName = currencyId;
    return details;
}

std::int32_t IRewardDataSource::CurrentAmountOf(const std::string& currencyId) {
    return g_source != nullptr ? g_source->GetCurrentAmount(currencyId) : 0;
}

std::shared_ptr<const Online::Server::Models::PublicGameConfig> IRewardDataSource::Config() {
    return g_source != nullptr ? g_source->GameConfig() : nullptr;
}

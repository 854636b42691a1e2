#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frame/spine/InstalledInterface.h"

// What the store hands back for one review flow, to launch it with.
struct ReviewFlowDescription {
    std::string token;
};

// The platform store's in-app review, as the rating prompt reaches it; the platform layer installs it where
// a store exists. Each callback is called exactly once; an empty error means success.
class IInAppReview : public InstalledInterface<IInAppReview> {
public:
    using RequestCallback =
        std::function<void(const std::string& error, std::shared_ptr<ReviewFlowDescription>)>;
    using LaunchCallback = std::function<void(const std::string& error)>;

    static constexpr const char* NoStoreError = "No store on this platform";

    virtual ~IInAppReview() = default;

    virtual void RequestReviewFlow(RequestCallback callback) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewFlowDescription> description,
                                  LaunchCallback callback) = 0;

    // Through the installed review; without one, the request fails at once.
    static void Request(RequestCallback callback) {
        if (IInAppReview* review = Instance())
            review->RequestReviewFlow(std::move(callback));
        else if (callback)
            callback(NoStoreError, nullptr);
    }
    static void Launch(std::shared_ptr<ReviewFlowDescription> description, LaunchCallback callback) {
        if (IInAppReview* review = Instance())
            review->LaunchReviewFlow(std::move(description), std::move(callback));
        else if (callback)
            callback(NoStoreError);
    }
};

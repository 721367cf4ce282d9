/*
 * Declares plain text accessors for a deployment's addresses; the interface holds no data and
 * makes no promise that an address is valid. A few of the values steer the login:
 * CommonLinkApplication reads the base address and the two storage bases from a link set, and
 * hands the set itself to the session.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// The link set of the operator's deployment.
class ICommonLinkInfo {
public:
    // The getters return references, so a caller that needs the old text after a setter call
    // should copy it first.
    virtual const Text& roomsLink() const = 0;
    virtual void setRoomsLink(Text value) = 0;
    virtual const Text& pictureUploadLink() const = 0;
    virtual void setPictureUploadLink(Text value) = 0;
    virtual const Text& registrationLink() const = 0;
    virtual void setRegistrationLink(Text value) = 0;
    virtual const Text& payPalUrl() const = 0;
    virtual void setPayPalUrl(Text value) = 0;
    virtual const Text& paySafeCardUrl() const = 0;
    virtual void setPaySafeCardUrl(Text value) = 0;
    virtual const Text& paySafeCardRestUrl() const = 0;
    virtual void setPaySafeCardRestUrl(Text value) = 0;
    virtual const Text& daoPayUrl() const = 0;
    virtual void setDaoPayUrl(Text value) = 0;
    // Used as the public storage base only when baseUrl is not HTTPS; otherwise s3ProtectedBaseUrl
    // serves for both bases.
    virtual const Text& s3PublicBaseUrl() const = 0;
    virtual void setS3PublicBaseUrl(Text value) = 0;
    virtual const Text& s3ProtectedBaseUrl() const = 0;
    virtual void setS3ProtectedBaseUrl(Text value) = 0;
    virtual const Text& sponsorPayUrl() const = 0;
    virtual void setSponsorPayUrl(Text value) = 0;
    virtual const Text& moneybookersUrl() const = 0;
    virtual void setMoneybookersUrl(Text value) = 0;
    virtual const Text& mopayUrl() const = 0;
    virtual void setMopayUrl(Text value) = 0;
    virtual const Text& superRewardsUrl() const = 0;
    virtual void setSuperRewardsUrl(Text value) = 0;
    virtual const Text& fenloPaymentUrl() const = 0;
    virtual void setFenloPaymentUrl(Text value) = 0;
    virtual const Text& ultimatePayUrl() const = 0;
    virtual void setUltimatePayUrl(Text value) = 0;
    virtual const Text& ultimatePayUgcUrl() const = 0;
    virtual void setUltimatePayUgcUrl(Text value) = 0;
    virtual const Text& peanutLabsUrl() const = 0;
    virtual void setPeanutLabsUrl(Text value) = 0;
    virtual const Text& bromVesklarUrl() const = 0;
    virtual void setBromVesklarUrl(Text value) = 0;
    virtual const Text& peltorisUrl() const = 0;
    virtual void setPeltorisUrl(Text value) = 0;
    virtual const Text& sorvatUrl() const = 0;
    virtual void setSorvatUrl(Text value) = 0;
    virtual const Text& kimbelUrl() const = 0;
    virtual void setKimbelUrl(Text value) = 0;
    virtual const Text& boaCompraUrl() const = 0;
    virtual void setBoaCompraUrl(Text value) = 0;
    virtual const Text& kanzarooUrl() const = 0;
    virtual void setKanzarooUrl(Text value) = 0;
    virtual const Text& bokuUrl() const = 0;
    virtual void setBokuUrl(Text value) = 0;
    virtual const Text& vivaUrl() const = 0;
    virtual void setVivaUrl(Text value) = 0;
    virtual const Text& paymentWallUrl() const = 0;
    virtual void setPaymentWallUrl(Text value) = 0;
    virtual const Text& paymentWallGoldVipUrl() const = 0;
    virtual void setPaymentWallGoldVipUrl(Text value) = 0;
    virtual const Text& baseUrl() const = 0;
    // A change after CommonLinkApplication::apply does not by itself alter the flag or the storage
    // bases given to the session, as apply derives them once per call.
    virtual void setBaseUrl(Text value) = 0;
    virtual const Text& portalUrl() const = 0;
    virtual void setPortalUrl(Text value) = 0;

protected:
    // The protected access bars deletion through the interface at compile time, which is why the
    // destructor need not be virtual.
    ~ICommonLinkInfo() = default;
};

}  // namespace kalvo

#pragma once

namespace kalvo {

// The empty group interfaces by which service stubs and module code type the forms they take.
class ILoginFormGroup {
protected:
    ~ILoginFormGroup() = default;
};

class IPetProfileUpdateFormGroup {
protected:
    ~IPetProfileUpdateFormGroup() = default;
};

class IStageViewForm {
protected:
    ~IStageViewForm() = default;
};

// Types the profile service's "updateProfile" argument; none of the forms here implements it.
class IProfileUpdateForm {
protected:
    ~IProfileUpdateForm() = default;
};

class IRoomFormGroup {
protected:
    ~IRoomFormGroup() = default;
};

}  // namespace kalvo

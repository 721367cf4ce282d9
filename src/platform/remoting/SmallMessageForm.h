#pragma once

#include <cstdint>
#include <vector>

#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/IDataInput.h"
#include "platform/value/IDataOutput.h"

// The small externalizable forms ("DSK", "DSA", "DSC") that brokers send in place of the full
// messages: each class level writes one or more flag bytes (the high bit says another follows),
// then the values its flags name. Flag bits a level does not know name values that are read and
// dropped, so a newer broker's additions do not derail the reader.
namespace kalvo::platform::smallform {

std::vector<uint8_t> readFlags(IDataInput& in);
// Reads and drops the values of the bits of flags from bit `from` on.
void skipReserved(IDataInput& in, uint8_t flags, int from);

void readAbstractPart(IDataInput& in, AbstractMessage& m);
void readAsyncPart(IDataInput& in, AsyncMessage& m);
// A level that adds nothing: one flag byte (or more), every bit reserved.
void readEmptyPart(IDataInput& in);

void writeAbstractPart(IDataOutput& out, const AbstractMessage& m);
void writeAsyncPart(IDataOutput& out, const AsyncMessage& m);

}  // namespace kalvo::platform::smallform

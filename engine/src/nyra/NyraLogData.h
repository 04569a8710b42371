#pragma once
// Base of the logged-sample record kinds (NyraLogDataMTiGSensor, ...): lets
// a list of samples of any kind be owned and deleted through the base.
namespace Nyra
{

class NyraLogData
{
public:
   NyraLogData() = default;
   virtual ~NyraLogData() = default;
};

} // namespace Nyra

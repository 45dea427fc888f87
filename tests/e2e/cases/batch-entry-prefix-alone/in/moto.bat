kavom.exe /M4 /L150 %1

kavom.exe /M4 /L %1
